// The reconciliation's demo step and the documents it writes, for its tests.
#pragma once

namespace nax {
namespace demo {
struct Context;
}
}  // namespace nax

namespace nax::purchases::reconciliation {

inline constexpr int kDemoSupplier = 502;
inline constexpr int kOrder = 21, kDeliveryNote = 2101, kInvoice = 2102;
inline constexpr int kSecondOrder = 22, kReturnedNote = 2103, kDebitNote = 2104;
inline constexpr int kRepairShipment = 2105;
inline constexpr long long kDetergent = 30001000, kCheese = 10102000, kContainer = 20109000,
                           kToothpaste = 40002000, kCoat = 60001000, kFridge = 50001000;
inline constexpr long long kCleaningAdjustment = 30009901, kGeneralAdjustment = 30009902;

void reconciliationDemo(demo::Context& ctx);

}  // namespace nax::purchases::reconciliation
