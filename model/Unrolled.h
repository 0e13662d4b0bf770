// Calls f(std::integral_constant<std::size_t, I>()) for I = 0 .. N - 1 with every I
// known when compiling. The codecs walk their tables so: they run for every parameter
// of every record, and a loop over a table costs more than the parameters, most of all
// in the instrumented fuzz build, where every loop test is traced.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace sondrel {

template <std::size_t N, typename F> constexpr void forEachIndex(F&& f)
{
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (f(std::integral_constant<std::size_t, I>()), ...);
    }
    (std::make_index_sequence<N>());
}

} // namespace sondrel
