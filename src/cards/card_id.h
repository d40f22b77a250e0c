#pragma once

#include <boost/uuid/uuid.hpp>

namespace Engine {
class Random;
}

namespace CardLibrary {

// A card's identity: two card values with the same identifier are the same physical card.
using CardId = boost::uuids::uuid;

// A new random identifier drawn from `random`, so that a seeded game is reproducible.
CardId NewCardId(Engine::Random& random);

}  // namespace CardLibrary
