// Fuzzes text -> binary -> components -> text, and raw binary streams. Any
// input may be rejected with an exception of the library; none may crash,
// hang or leak.
#include "StreamClasses.h"

#include "classes/ObjectText.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Registered = (InitClassesLayer(), RegisterStreamClasses(), true);
  (void)Registered;
  std::string Input(reinterpret_cast<const char*>(Data), Size);
  try {
    TMemoryStream Binary;
    if (Size >= 4 && std::memcmp(Data, FilerSignature, 4) == 0) {
      Binary.WriteString(Input);
      Binary.SetPosition(0);
      TStringStream Text;
      ObjectBinaryToText(Binary, Text);
      Binary.SetPosition(0);
    } else {
      TStringStream Text(Input);
      ObjectTextToBinary(Text, Binary);
      Binary.SetPosition(0);
    }
    TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
    Binary.ReadComponent(Root.get());
    ComponentToText(Root.get());
  } catch (const Exception&) {
  }
  return 0;
}
