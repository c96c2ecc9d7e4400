#include "character/transformer.h"

#include "engine/serialization/type_registry.h"

void Transformer::Bind() {
  engine::RegisterType<Transformer>("Transformer");
}
