#pragma once

namespace velmora {

class ProductId;

/// The better product that a VIP-0 player is offered on leaving the bank after a failed purchase.
namespace BillingClosePopup {
/// Opens nothing for a product that the catalogue does not sell.
void open(const ProductId* replacement);
} // namespace BillingClosePopup

} // namespace velmora
