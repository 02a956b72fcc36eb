#pragma once
// The error that handlers let escape; the error box shows its message.
// Messages are UTF-8 text.

#include <stdexcept>
#include <string>

namespace zor {

class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zor
