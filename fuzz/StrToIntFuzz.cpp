// StrToIntDef against the rules written out again in ReferenceModel.h, on any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceModel.h"
#include "platform/runtime/StrToInt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto expected = fuzz::model::TextToInt(text);
  // Two defaults, so a text that converts cannot pass by happening to equal the default.
  for (const std::int32_t default_value : {0, 0x5EED}) {
    const std::int32_t got = platform::StrToIntDef(text, default_value);
    const std::int32_t want = expected.value_or(default_value);
    if (got != want) {
      fuzz::Fail("StrToIntDef(\"" + fuzz::Shown(text) + "\", " + std::to_string(default_value) + ") gave " +
                 std::to_string(got) + ", the rules give " + std::to_string(want));
    }
  }
  return 0;
}
