#include "solver/failure.h"

#include <algorithm>
#include <cstring>

namespace kvadrat {

Exception::Exception(std::string_view message)
    : length_(std::min(message.size(), kMessageCapacity)) {
  std::memcpy(message_, message.data(), length_);
}

}  // namespace kvadrat
