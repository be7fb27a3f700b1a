// The list of every layout, for kvfile and the look-up by file name. Each file family's
// header declares its layouts; add them here.
#include "formats/company.h"
#include "formats/count_files.h"
#include "formats/financial.h"
#include "formats/gl_files.h"
#include "formats/gl_transfer.h"
#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/labor.h"
#include "formats/layout.h"
#include "formats/payables.h"
#include "formats/payables_posting.h"
#include "formats/pos_mapping.h"
#include "formats/prep.h"
#include "formats/projection.h"
#include "formats/order_log.h"
#include "formats/projection_history.h"
#include "formats/receiving.h"
#include "formats/sales_actuals.h"
#include "formats/recipe.h"
#include "formats/sales.h"
#include "formats/import_files.h"
#include "formats/store.h"
#include "formats/store_params.h"
#include "formats/store_settings.h"

namespace kv {

// Gives the layouts as pointers, taken from the references the accessor functions return. An
// accessor listed here must therefore return an object that lives as long as the program, such as
// a function-local static, because a temporary would leave a dangling pointer. A layout not listed
// still works through its own accessor, but code that walks this list will not meet it.
const std::vector<const Layout*>& allLayouts() {
  // Built on the first call, which runs the listed accessors and so constructs their layouts.
  // Doing this inside the function avoids depending on the order in which globals of different
  // source files are initialised.
  static const std::vector<const Layout*> layouts = {
      &storeLayout(),
      &inventoryItemLayout(),
      &vendorLayout(),
      &categoryLayout(),
      &laborTableLayout(),
      &systemDefinitionsLayout(),
      &fixedHoursLayout(),
      &salesItemLayout(),
      &registerRingLayout(),
      &laborStandardsLayout(),
      &prepTaskLayout(),
      &companyLayout(),
      &weeklyProjectionLayout(),
      &averagesLayout(),
      &volumeHistoryLayout(),
      &fryerAveragesLayout(),
      &recipeLayout(),
      &batchRecipeLayout(),
      &subRecipeLayout(),
      &storeParamsLayout(),
      &storeSettingsLayout(),
      &posMappingLayout(),
      &actualHoursLayout(),
      &actualItemSalesLayout(),
      &usageAddedLayout(),
      &financialArchiveLayout(),
      &dailyFinancialLayout(),
      &transferAccountLayout(),
      &glCompanyControlLayout(),
      &glUserControlLayout(),
      &glBatchHeaderLayout(),
      &glBatchDetailLayout(),
      &apVendorLayout(),
      &apTransactionLayout(),
      &apDistributionLayout(),
      &glAccountLayout(),
      &apControlLayout(),
      &apTermsLayout(),
      &termsCopyLayout(),
      &invoiceLayout(),
      &receivingLayout(),
      &postingJournalLayout(),
      &shelfOrderLayout(),
      &movementLayout(),
      &countHistoryLayout(),
      &orderLogLayout(),
      &projectionHistoryLayout(),
  };
  // Later calls return the same vector, so callers may keep the reference and compare layouts by
  // address.
  return layouts;
}

}  // namespace kv
