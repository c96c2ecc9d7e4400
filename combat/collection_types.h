/*
 * Defines the three collections and their registered names in a detail namespace, then makes the
 * enum available globally through an alias.
 */
#pragma once
#include "engine/base/enum_names.h"

namespace collection_detail {
enum class CollectionTypes { Tolvane = 0, Skarbon = 1, Velmora = 2 };
ENUM_NAMES(CollectionTypes, "CollectionPickUpsManager+CollectionTypes",
           {CollectionTypes::Tolvane, "Tolvane"},
           {CollectionTypes::Skarbon, "Skarbon"},
           {CollectionTypes::Velmora, "Velmora"})
}  // namespace collection_detail
using CollectionTypes = collection_detail::CollectionTypes;
