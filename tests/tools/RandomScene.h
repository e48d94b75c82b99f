// Scenes with every field set, for the round-trip tests of the JSON form.
#pragma once

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "scene/Scene.h"

namespace orvel::testing {

// Fills every field: floats from random bit patterns (NaN patterns included only when
// `withNaN`), a few fixed specials, whole numbers including both range ends, and Cyrillic
// and Latin texts taking at most 102 Windows-1251 bytes together.
inline SceneRecord RandomScene(uint32_t seed, bool withNaN) {
  std::mt19937 rng(seed);
  SceneRecord s;
  s.Signature = {'\xC0', 'Z', '\xFF'};  // "АZя"
  const float specials[] = {-0.0f,
                            0.0f,
                            1.0f,
                            -1.0f,
                            0.1f,
                            1e-45f,
                            -1e-45f,
                            3.4028235e38f,
                            -3.4028235e38f,
                            1.17549435e-38f,
                            16777216.0f,
                            123456792.0f,
                            std::bit_cast<float>(0x7F800000u),
                            std::bit_cast<float>(0xFF800000u)};
  const char* const words[] = {"Привет", "Text", "Ёлка", "щ", "", "Abc xyz", "№1 «да»", "Ђ€"};
  size_t textBytes = 0;
  int n = 0;
  SceneRecord::VisitTables(s, [&](const char*, auto& table) {
    using Table = std::remove_reference_t<decltype(table)>;
    Table::Visit(table, [&](const char*, auto& slots) {
      using T = typename std::remove_reference_t<decltype(slots)>::value_type;
      for (auto& v : slots) {
        ++n;
        if constexpr (std::is_same_v<T, float>) {
          if (n % 7 == 0) {
            v = specials[(n / 7) % std::size(specials)];
          } else {
            float f;
            do f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
            while (!withNaN && f != f);
            v = f;
          }
        } else if constexpr (std::is_same_v<T, std::string>) {
          const std::string w = words[rng() % std::size(words)];
          // Windows-1251 length: one byte per character.
          size_t len = 0;
          for (unsigned char c : w) len += (c & 0xC0) != 0x80;
          if (textBytes + len <= 102) {
            v = w;
            textBytes += len;
          }
        } else {
          const T ends[] = {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), 0, -1};
          v = n % 3 == 0 ? ends[(n / 3) % 4] : static_cast<T>(rng());
        }
      }
    });
  });
  return s;
}

}  // namespace orvel::testing
