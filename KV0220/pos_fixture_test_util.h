// A day of point-of-sale exports and a store's mapping of them, for the tests of the import:
// two checks and a voided one, the second closed after midnight (the same business day), a
// drive-through check, a discount, a combo, a quoted comma, CR LF and LF lines.
#pragma once

#include <string>
#include <vector>

#include "formats/pos_mapping.h"

namespace kv::testing {

inline const char* kPosSales =
    "Terminal, Receipt ,Closed,Order Type,Tax,Tips,Guests,Void\r\n"
    "T1,1001,01/05/2027 12:05,Drive Thru,0.72,0,1,\r\n"
    "T2,1002,2027-01-06 01:30:00,\"Dine In, Patio\",1.44,2.00,3,N\r\n"
    "T1,1003,01/05/2027 01:15 PM,Take Out,0.00,0,1,Y\r\n";
inline const char* kPosPayments =
    "receipt number,PAYMENT TYPE,Amount,Date\n"
    "1001,Cash,10.00,01/05/2027 12:05\n"
    "1002,Visa,21.44,01/06/2027 01:30\n"
    "1002,Employee Discount,2.00,01/06/2027 01:30\n"
    "1003,Cash,4.00,01/05/2027 13:15\n";
inline const char* kPosDetails =
    "Qty,Item,Amount,Category,Receipt Number\n"
    "1,Cheeseburger,5.99,Food,1001\n"
    "1,\"Fries, large\",3.29,Food,1001\n"
    "2,Combo #1,20.00,Combos,1002\n"
    "1,Cheeseburger,4.00,Food,1003\n";

/// The store's mapping: sales item 1 the burger, 2 the fries, the combo both; cash to amount
/// 1, Visa 2, the discount 14, food and combos 11, tax 13, tips nowhere.
inline std::string posMappingBytes() {
  const std::vector<MappingLine> lines = {
      {'I', "CHEESEBURGER", 0, false, "", {{1, 1}}},
      {'I', "FRIES, LARGE", 0, false, "", {{2, 1}}},
      {'I', "COMBO #1", 0, false, "", {{1, 1}, {2, 1}}},
      {'S', "DRIVE THRU", 0, true, "", {}},
      {'P', "CASH", 1, false, "", {}},
      {'P', "VISA", 2, false, "", {}},
      {'D', "EMPLOYEE DISCOUNT", 14, false, "", {}},
      {'C', "FOOD", 11, false, "", {}},
      {'C', "COMBOS", 11, false, "", {}},
      {'T', "TAX", 13, false, "", {}},
      {'G', "TIPS", 0, false, "", {}},
  };
  std::string bytes;
  for (const MappingLine& l : lines) {
    const Record r = l.record();
    bytes.append(r.bytes().begin(), r.bytes().end());
  }
  return bytes;
}

}  // namespace kv::testing
