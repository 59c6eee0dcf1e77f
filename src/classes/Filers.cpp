/*
 * Converts between a long double and the 10-byte little-endian extended layout that streams store.
 * The layout is eight mantissa bytes, with the integer bit kept explicitly as bit 63, followed by
 * a 16-bit word holding the sign bit and the biased exponent. The two functions are inverses and
 * share no state.
 */
#include "classes/Filers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// 80-bit extended
// ---------------------------------------------------------------------------

void DoubleToExtended(long double Value, uint8_t Out[10]) {
  std::memset(Out, 0, 10);
  uint16_t SignExp = std::signbit(Value) ? 0x8000 : 0;
  uint64_t Mantissa = 0;
  long double A = std::fabs(Value);
  if (std::isnan(Value)) {
    SignExp |= 0x7FFF;
    Mantissa = 0xC000000000000000ull;
  } else if (std::isinf(Value)) {
    SignExp |= 0x7FFF;
    Mantissa = 0x8000000000000000ull;
  } else if (A != 0) {
    int E;
    long double M = std::frexp(A, &E);  // A = M * 2^E, M in [0.5, 1)
    // frexp gives a mantissa M in [0.5, 1), so the value is (2M)·2^(E-1) with bias 16383. For 1.0:
    // M=0.5 and E=1, giving Biased=16383 and Mantissa=0.5·2^64=2^63.
    int Biased = E - 1 + 16383;
    if (Biased <= 0) {  // too small for a normal extended: store zero
      Mantissa = 0;
      Biased = 0;
    } else {
      Mantissa = static_cast<uint64_t>(std::ldexp(M, 64));
    }
    // The exponent is capped at 0x7FFE, so a finite value never gets the exponent reserved for
    // infinity and NaN.
    SignExp |= static_cast<uint16_t>(std::min(Biased, 0x7FFE));
  }
  for (int I = 0; I < 8; ++I) Out[I] = static_cast<uint8_t>(Mantissa >> (8 * I));
  Out[8] = static_cast<uint8_t>(SignExp & 0xFF);
  Out[9] = static_cast<uint8_t>(SignExp >> 8);
}

long double ExtendedToDouble(const uint8_t In[10]) {
  uint64_t Mantissa = 0;
  for (int I = 0; I < 8; ++I) Mantissa |= static_cast<uint64_t>(In[I]) << (8 * I);
  uint16_t SignExp = static_cast<uint16_t>(In[8] | (In[9] << 8));
  bool Negative = SignExp & 0x8000;
  int Exp = SignExp & 0x7FFF;
  long double R;
  if (Exp == 0x7FFF)
    R = (Mantissa << 1) == 0 ? INFINITY : NAN;
  else if (Mantissa == 0)
    R = 0;
  else
    R = std::ldexp(static_cast<long double>(Mantissa), (Exp == 0 ? 1 : Exp) - 16383 - 63);
  return Negative ? -R : R;
}
