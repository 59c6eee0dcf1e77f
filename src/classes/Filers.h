// Filers: the binary component stream. TWriter (Writers.h) writes a
// component, its published properties, the data it defines itself and its
// children; TReader (Readers.h) reads such a stream back into components,
// creating nested objects by registered class name.
//
// The stream starts with the signature "TPF0"; each value is a one-byte
// TValueType tag followed by its data, little-endian.
#pragma once

#include "classes/Classes.h"
#include "classes/Streams.h"

#include <cstdint>
#include <string>
#include <vector>

// Value tags, with the platform's ordinals.
enum TValueType : uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble
};

// Flags of an object header: inherited from an ancestor, with a creation
// position, inline.
enum TFilerFlag : uint8_t { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

// 80-bit extended floating point as stored in streams.
void DoubleToExtended(long double Value, uint8_t Out[10]);
long double ExtendedToDouble(const uint8_t In[10]);

#include "classes/Readers.h"
#include "classes/Writers.h"
