#pragma once
// Marks a character that turns into a car (Transformer), found on objects.

namespace contracts {

class ITransformer {
 public:
  virtual ~ITransformer() = default;
};

}  // namespace contracts
