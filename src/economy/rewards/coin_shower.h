#pragma once

#include <string>

#include "platform/base/handle.h"
#include "platform/scene/node.h"

// A shower of one currency's pictures falling over the whole of a dialog, shown when it pays.
namespace CoinShower {

// A full-size child of `root` named `name`, hidden until it is poured.
Engine::Node& Create(Engine::Node& root, std::string name, const char* picture);
// Shows the shower, or pours it again from the top when it is already showing.
void Pour(const Engine::Handle<Engine::Node>& shower);

}  // namespace CoinShower
