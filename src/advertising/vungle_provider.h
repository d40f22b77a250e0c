#pragma once

#include "advertising/advertising_provider.h"

// A network that is not integrated: never ready, and a show reports that nothing was shown.
class VungleProvider final : public AdvertisingProvider {
 public:
  std::string GetProviderName() const override { return "Vungle"; }
};
