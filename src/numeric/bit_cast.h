// The bits of one trivially copyable type as another of the same size. The
// compiler's builtin, which every toolchain we build with has, also where its
// library lacks std::bit_cast (the browser build's).
#pragma once

#include <type_traits>

namespace vellamir {

template <typename To, typename From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace vellamir
