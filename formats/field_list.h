// A layout's fields declared once, in its family header, beside the index names that program
// code uses. The list is a constexpr array of FieldRun; each index takes its value from the
// list by the field's name (fieldIndex), so an index cannot point at another field than the
// one it names: a name missing from the list stops the build, and a field added or moved in
// the list moves the indexes with it. The layout's table is made from the same list.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "formats/layout.h"

namespace kv {

/// One line of a field list: one field, or a run of `count` fields of one width and encoding
/// side by side, numbered from `first` ("hourSales", 24 from 1: hourSales1 .. hourSales24),
/// named one by one by `names`, or in blocks of `blockRoles` fields named by their block and
/// role (name + block + names[role]: "B2Usage").
struct FieldRun {
  const char* name;
  int offset;
  int width;
  Enc enc;
  int count = 0;  // 0: one field called `name`
  int first = 1;
  // A run's names when they are not `name` + number (told by `named`, not by a null pointer:
  // an address compared with null is no constant in a build with the sanitizers).
  const char* const* names = nullptr;
  bool named = false;
  int blockRoles = 0;  // a run in blocks: the fields of a block, named by `names`

  constexpr int fields() const { return count == 0 ? 1 : count; }
};

/// One field.
constexpr FieldRun oneField(const char* name, int offset, int width, Enc enc) {
  return {name, offset, width, enc};
}
/// `count` fields called name + first, name + (first + 1), ... from `offset`, `width` bytes each.
constexpr FieldRun fieldRun(const char* name, int count, int offset, int width, Enc enc,
                            int first = 1) {
  return {name, offset, width, enc, count, first};
}
/// One field for each of `names`, from `offset`, `width` bytes each.
template <std::size_t N>
constexpr FieldRun namedRun(const char* const (&names)[N], int offset, int width, Enc enc) {
  return {names[0], offset, width, enc, static_cast<int>(N), 1, names, true};
}

/// `blocks` blocks of the fields `roles` from `offset`, `width` bytes each, the field of role r
/// in block b called name + b + roles[r]; the last block ends after `lastBlockRoles` of them.
template <std::size_t N>
constexpr FieldRun blockRun(const char* name, const char* const (&roles)[N], int blocks,
                            int lastBlockRoles, int offset, int width, Enc enc) {
  FieldRun run{name, offset, width, enc, (blocks - 1) * static_cast<int>(N) + lastBlockRoles,
               1,    roles};
  run.blockRoles = static_cast<int>(N);
  return run;
}

/// The place (from 0) of `role` among `roles`; not a constant when it is not one of them.
template <std::size_t N>
constexpr int roleIndex(const char* const (&roles)[N], std::string_view role);

namespace field_list_detail {
// Not constexpr on purpose: reached only when a name is not in the list, so an index derived
// from such a name is no constant and the build stops here.
inline int fieldNotInTheList() {
  return -1;
}

// The number at the end of `name` after `prefix`, or -1.
constexpr int numberAfter(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
  int n = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return name[prefix.size()] == '0' ? -1 : n;
}

// The index within a block run of `name` (prefix + block + role), or -1.
constexpr int blockFieldIndex(const FieldRun& run, std::string_view name) {
  const std::string_view prefix = run.name;
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
  size_t at = prefix.size();
  int block = 0;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9')
    block = block * 10 + (name[at++] - '0');
  if (at == prefix.size() || name[prefix.size()] == '0') return -1;
  for (int r = 0; r < run.blockRoles; ++r) {
    if (name.substr(at) != run.names[r]) continue;
    const int k = (block - 1) * run.blockRoles + r;
    return k < run.count ? k : -1;
  }
  return -1;
}
}  // namespace field_list_detail

template <std::size_t N>
constexpr int roleIndex(const char* const (&roles)[N], std::string_view role) {
  for (std::size_t r = 0; r < N; ++r)
    if (role == roles[r]) return static_cast<int>(r);
  return field_list_detail::fieldNotInTheList();
}

/// How many fields the list declares.
constexpr int fieldCount(std::span<const FieldRun> list) {
  int n = 0;
  for (const FieldRun& run : list) n += run.fields();
  return n;
}

/// The index (0-based, in record order of the list) of the field called `name`: a single field
/// by its name, a numbered field by its run's name and number. Not a constant when no field of
/// the list is called so.
constexpr int fieldIndex(std::span<const FieldRun> list, std::string_view name) {
  int at = 0;
  for (const FieldRun& run : list) {
    if (run.count == 0) {
      if (name == run.name) return at;
    } else if (run.blockRoles > 0) {
      if (const int k = field_list_detail::blockFieldIndex(run, name); k >= 0) return at + k;
    } else if (run.named) {
      for (int k = 0; k < run.count; ++k)
        if (name == run.names[k]) return at + k;
    } else {
      const int n = field_list_detail::numberAfter(name, run.name);
      if (n >= run.first && n < run.first + run.count) return at + n - run.first;
    }
    at += run.fields();
  }
  return field_list_detail::fieldNotInTheList();
}

/// The fields of a list, for a layout's table.
std::vector<FieldDef> fieldDefs(std::span<const FieldRun> list);

/// The fields of an entry list repeated `entries` times, `stride` bytes apart, in entry order:
/// each field of entry e is called by its name + e (a numbered field: name + e + "_" + number).
std::vector<FieldDef> entryFieldDefs(std::span<const FieldRun> entry, int entries, int stride);

}  // namespace kv
