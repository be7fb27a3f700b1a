/*
 * Adds up one business day's checks from several point-of-sale exports into a DayFigures. For each
 * export, a first pass marks the checks that count in ofDay; payments and detail lines then follow
 * their check index to that mark, and payments also fill discountOf. The last pass over the checks
 * needs those discounts to get net sales, so the order of the loops matters. Amounts go to
 * financial fields through the mapping, and names without a field are gathered in unmapped.
 */
#include "KV0220/day_figures.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace kv {

namespace {

// Repeated names add up in one entry; the kind is part of the key, so a payment and a category of
// the same name stay apart.
void addUnmapped(std::map<std::pair<char, std::string>, Unmapped>* into, char kind,
                 const std::string& name, long cents, double quantity) {
  Unmapped& u = (*into)[{kind, name}];
  u.kind = kind;
  u.name = name;
  u.cents += cents;
  u.quantity += quantity;
}

// Field 0 or a number out of range is dropped silently, so callers list field 0 as unmapped
// themselves.
void addToField(DayFigures* f, int field, long cents) {
  if (field >= 1 && field <= financial::kAmounts) f->amountCents[static_cast<size_t>(field)] += cents;
}

// The item sales of one detail line through the menu item's sales items; the line's amount is
// shared out by their quantities.
void addItemSales(DayFigures* f, const std::vector<std::pair<int, float>>& parts,
                  const pos::Detail& d) {
  // Absolute quantities keep the shares adding up to the line's amount: 600 cents over parts 2 and
  // 1 give 4.00 and 2.00. If all parts are 0, the amount is left out rather than divided by zero.
  double total = 0;
  for (const auto& [item, qty] : parts) total += std::fabs(qty);
  for (const auto& [item, qty] : parts) {
    auto& sold = f->itemSales[item];
    sold.first += d.quantity * qty;
    sold.second += total > 0 ? d.cents / 100.0 * std::fabs(qty) / total : 0;
  }
}

}  // namespace

// Sixteen hex digits with leading zeros, plus the terminator, fill the 17 bytes.
std::string DayFigures::fingerprintText() const {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(fingerprint));
  return text;
}

// With a day start of 4, a check closed at 03:59 (minute 239) belongs to the day before, one
// closed at 04:00 (240) to its own date.
float businessDay(const pos::Check& check, int dayStartHour) {
  return check.closedMinute < dayStartHour * 60 ? check.closedDay - 1 : check.closedDay;
}

DayFigures figuresOf(float day, const std::vector<const pos::DayExport*>& exports,
                     const PosMapping& mapping, int dayStartHour) {
  DayFigures f;
  f.day = day;
  // The mapping's key of each name as the exports spell it, made once a name.
  std::unordered_map<std::string, std::string> keys;
  // The returned reference stays valid when later names are added, as an unordered_map does not
  // move its elements.
  auto keyOf = [&keys](const std::string& name) -> const std::string& {
    auto it = keys.find(name);
    if (it == keys.end()) it = keys.emplace(name, mappingKey(name)).first;
    return it->second;
  };
  std::map<std::pair<char, std::string>, Unmapped> unmapped;
  for (const pos::DayExport* e : exports) {
    if (e == nullptr) continue;
    std::vector<long> discountOf(e->checks.size(), 0);
    std::vector<char> ofDay(e->checks.size(), 0);
    for (size_t i = 0; i < e->checks.size(); ++i) {
      const pos::Check& c = e->checks[i];
      if (businessDay(c, dayStartHour) != day) continue;
      // Each check's lines in the day's fingerprint, in any order of the files.
      f.fingerprint += c.fingerprint * 0x9E3779B97F4A7C15ull + (c.fingerprint >> 29);
      // A voided check is already in the fingerprint but adds to no amount; its ofDay stays 0, so
      // its payments and details are passed over too.
      if (c.voided) {
        ++f.voided;
        continue;
      }
      ofDay[i] = 1;
    }
    for (const pos::Payment& p : e->payments) {
      if (!ofDay[static_cast<size_t>(p.check)]) continue;
      const std::string& key = keyOf(p.type);
      if (mapping.isDiscount(key)) {
        discountOf[static_cast<size_t>(p.check)] += p.cents;
        f.discounts[key] += p.cents;
        // at() throws for a missing key, so isDiscount must accept only keys of this table. A
        // discount with field 0 still lowers net sales.
        const int field = mapping.discounts.at(key);
        if (field == 0) addUnmapped(&unmapped, 'D', key, p.cents, 0);
        addToField(&f, field, p.cents);
      } else {
        f.tenders[key] += p.cents;
        const auto m = mapping.payments.find(key);
        const int field = m == mapping.payments.end() ? 0 : m->second;
        if (field == 0) addUnmapped(&unmapped, 'P', key, p.cents, 0);
        addToField(&f, field, p.cents);
      }
    }
    for (const pos::Detail& d : e->details) {
      if (!ofDay[static_cast<size_t>(d.check)]) continue;
      const std::string& item = keyOf(d.menuItem);
      const auto parts = mapping.menuItems.find(item);
      // Item and category are looked up independently, so one line can be listed under both 'I'
      // and 'C'; amounts of different kinds must not be added together.
      if (parts == mapping.menuItems.end()) {
        addUnmapped(&unmapped, 'I', item, d.cents, d.quantity);
      } else {
        addItemSales(&f, parts->second, d);
      }
      const std::string& category = keyOf(d.category);
      if (category.empty()) continue;
      const auto c = mapping.categories.find(category);
      const int field = c == mapping.categories.end() ? 0 : c->second;
      if (field == 0) addUnmapped(&unmapped, 'C', category, d.cents, 0);
      addToField(&f, field, d.cents);
    }
    for (size_t i = 0; i < e->checks.size(); ++i) {
      if (!ofDay[i]) continue;
      const pos::Check& c = e->checks[i];
      const long net = c.itemCents - discountOf[i];
      ++f.checks;
      f.guests += c.guests;
      f.itemCents += c.itemCents;
      f.discountCents += discountOf[i];
      f.netCents += net;
      f.taxCents += c.taxCents;
      f.tipCents += c.tipCents;
      // A refund takes a transaction back and a fully discounted check counts none: nets of 850,
      // -300 and 0 make 3 checks but 0 transactions.
      const int trans = net > 0 ? 1 : net < 0 ? -1 : 0;
      f.transactions += trans;
      // This is the clock hour, not hours since the day start: 01:15 goes to index 1 even when it
      // belongs to the day before.
      const int hour = c.closedMinute / 60;
      f.hourCents[static_cast<size_t>(hour)] += net;
      f.hourTrans[static_cast<size_t>(hour)] += trans;
      if (mapping.driveThru.count(keyOf(c.serviceType)) > 0) {
        f.driveTransactions += trans;
        f.driveNetCents += net;
      }
      // Positive when more was paid than due: items 1000, tax 80, no tips and payments 1100 give
      // 20.
      const long difference = c.paymentCents - (c.itemCents + c.taxCents + c.tipCents);
      if (difference != 0) f.unbalanced.emplace_back(c.receipt, difference);
    }
  }
  addToField(&f, mapping.taxField, f.taxCents);
  addToField(&f, mapping.tipField, f.tipCents);
  if (mapping.taxField == 0 && f.taxCents != 0) addUnmapped(&unmapped, 'T', "TAX", f.taxCents, 0);
  if (mapping.tipField == 0 && f.tipCents != 0) addUnmapped(&unmapped, 'G', "TIPS", f.tipCents, 0);
  // The map's order, by kind and then name, makes the list independent of the order of the
  // exports.
  for (auto& [key, u] : unmapped) f.unmapped.push_back(u);
  return f;
}

}  // namespace kv
