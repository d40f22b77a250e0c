#include "economy/store_catalogue.h"

namespace Tallowen {

InAppPurchase* StoreCatalogue::GetIAP(std::string_view id) {
  StoreCatalogue* catalogue = Shared();
  if (catalogue == nullptr) return nullptr;
  for (auto& product : catalogue->products_) {
    if (product.id == id) return &product;
  }
  return nullptr;
}

InAppPurchase* StoreCatalogue::GetSamsungIAP(std::string_view id) {
  StoreCatalogue* catalogue = Shared();
  if (catalogue == nullptr) return nullptr;
  for (auto& product : catalogue->products_) {
    if (product.IdentifierForStore("sams") == id) return &product;
  }
  return nullptr;
}

}  // namespace Tallowen
