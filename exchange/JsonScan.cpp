// The JSON look-over: nesting, containers and the buffers' URIs in one pass.
#include "exchange/JsonScan.h"

#include <charconv>
#include <cstring>

namespace orvel::exchange::detail {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Hex4(std::string_view s, std::size_t at, uint32_t& out) {
  if (at + 4 > s.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int h = HexValue(s[i]);
    if (h < 0) return false;
    out = out * 16 + uint32_t(h);
  }
  return true;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The text of a JSON string's contents (between its quotes) with its escapes undone.
std::string Unescaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char e = s[++i];
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t c = 0, low = 0;
        if (!Hex4(s, i + 1, c)) return out;
        i += 4;
        if (c >= 0xD800 && c < 0xDC00 && i + 2 < s.size() && s[i + 1] == '\\' && s[i + 2] == 'u' &&
            Hex4(s, i + 3, low) && low >= 0xDC00 && low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
        AppendUtf8(out, c);
        break;
      }
      default: out += e; break;  // \" \\ \/
    }
  }
  return out;
}

struct Frame {
  bool object;
  bool expectKey;        // in an object: the next string is a key
  std::string_view key;  // in an object: the last key, as written
};

// Whether the innermost container is an object of the top-level "buffers" array.
bool InBuffer(const std::vector<Frame>& stack) {
  return stack.size() == 3 && stack[0].object && stack[0].key == "buffers" && !stack[1].object &&
         stack[2].object;
}

}  // namespace

JsonShape ScanJson(std::string_view text) {
  JsonShape shape;
  std::vector<Frame> stack;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '"') {
      // The closing quote is the next one after an even run of backslashes (long data
      // URIs make this the scan's most of the time: memchr finds the candidates).
      const std::size_t start = ++i;
      for (;;) {
        const void* quote = i < n ? std::memchr(text.data() + i, '"', n - i) : nullptr;
        if (!quote) {
          i = n;
          break;
        }
        const std::size_t at = std::size_t(static_cast<const char*>(quote) - text.data());
        std::size_t b = at;
        while (b > start && text[b - 1] == '\\') --b;
        i = at;
        if ((at - b) % 2 == 0) break;
        ++i;
      }
      if (i >= n) break;  // an unended string: not JSON
      const std::string_view contents = text.substr(start, i - start);
      ++i;
      if (stack.empty()) continue;
      Frame& top = stack.back();
      if (top.object && top.expectKey) {
        top.key = contents;
        top.expectKey = false;
      } else if (InBuffer(stack) && top.key == "uri") {
        shape.buffers.back().uri = Unescaped(contents);
      }
      continue;
    }
    if (c >= '0' && c <= '9' && InBuffer(stack) && stack.back().key == "byteLength") {
      uint64_t v = 0;
      const auto [after, ec] = std::from_chars(text.data() + i, text.data() + n, v);
      shape.buffers.back().byteLength = ec == std::errc() ? v : UINT64_MAX;
      i = std::size_t(after - text.data());
      continue;
    }
    if (c == '{' || c == '[') {
      stack.push_back({c == '{', c == '{', {}});
      if (InBuffer(stack)) shape.buffers.emplace_back();
      ++shape.containers;
      if (stack.size() > shape.depth) shape.depth = stack.size();
    } else if (c == '}' || c == ']') {
      if (stack.empty()) break;
      stack.pop_back();
    } else if (c == ',') {
      if (!stack.empty() && stack.back().object) stack.back().expectKey = true;
    }
    ++i;
  }
  return shape;
}

}  // namespace orvel::exchange::detail
