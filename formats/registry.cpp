// The list of every layout, for kvfile and the look-up by file name. Each file family's
// header declares its layouts; add them here.
#include "formats/layout.h"

namespace kv {

const std::vector<const Layout*>& allLayouts() {
  static const std::vector<const Layout*> layouts = {
  };
  return layouts;
}

}  // namespace kv
