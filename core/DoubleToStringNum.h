#pragma once

#include <string>
#include <string_view>

#include "base/Expected.h"

namespace core {

// All arithmetic on the economy's amounts. Amounts are decimal texts ("f0", general or
// unit text such as "1.234A"); values are doubles in between. Stateless: every owner keeps
// its own instance, usually a field named `dts`.
//
// A text that is no number in any form is an Error for the caller; nothing is computed.
// Results beyond 1.79769313486231E+308 stay at it, so every written amount reads back.
class DoubleToStringNum {
 public:
  base::Expected<double> PanByulGi(std::string_view str) const;

  base::Expected<std::string> AddStringDouble(std::string_view add1, std::string_view add2) const;
  std::string AddStringDouble(double add1, double add2) const;
  base::Expected<double> AddDouble(std::string_view add1, std::string_view add2) const;

  // "-1" when the subtrahend is larger (the game's "not enough"), "0" when equal.
  base::Expected<std::string> SubStringDouble(std::string_view sub1, std::string_view sub2) const;
  base::Expected<std::string> SubStringDouble(std::string_view sub1, double sub2) const;

  base::Expected<double> DevideStringDouble(std::string_view add1, std::string_view add2) const;
  // `mul` is a plain decimal text; never less than "1".
  base::Expected<std::string> multipleStringDouble(std::string_view mul, double times) const;

  // Unit texts for display. An empty text stands for a missing one.
  std::string fDoubleToStringNumber(double dNumber) const;
  base::Expected<std::string> fDoubleToGoldOutPut(std::string_view dNumber) const;
  base::Expected<std::string> fPanbyulgi(std::string_view dNumber) const;
  // The value cut to the precision the display shows, as "f0".
  base::Expected<std::string> fDoubleToStringNumber(std::string_view dNumber) const;

 private:
  int GetEnumNumber(std::string_view tmp) const;
};

}  // namespace core
