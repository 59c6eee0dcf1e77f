// Throughput of the component text notation: text to binary, binary to
// text, on a large generated report text.
#include "classes/ObjectText.h"

#include <benchmark/benchmark.h>

namespace {

// A report of many bands and labels, with the property mix real reports have.
std::string LargeReportText(int Bands, int LabelsPerBand) {
  // The header uses CRLF line ends and has string-list and value-list properties as well as plain
  // ones.
  std::string T =
      "object QuickRep1: TQuickRep\r\n  Left = 0\r\n  Top = 0\r\n  Width = 794\r\n  Height = 1123\r\n"
      "  Font.Charset = DEFAULT_CHARSET\r\n  Font.Name = 'Arial'\r\n  Font.Style = []\r\n"
      "  Functions.Strings = (\r\n    'PAGENUMBER'\r\n    'COLUMNNUMBER'\r\n    'REPORTTITLE')\r\n"
      "  Page.Values = (\r\n    100\r\n    2970\r\n    100\r\n    2100\r\n    100\r\n    100\r\n    0)\r\n";
  for (int B = 0; B < Bands; ++B) {
    // Each band sits 40 pixels below the one before it: band 2 has Top = 118.
    T += "  object QRBand" + std::to_string(B) +
         ": TQRBand\r\n    Left = 38\r\n    Top = " + std::to_string(38 + 40 * B) +
         "\r\n    Width = 718\r\n    Height = 40\r\n    Frame.DrawTop = False\r\n    Size.Values = (\r\n"
         "      105.833333333333\r\n      1899.70833333333)\r\n    BandType = rbDetail\r\n";
    for (int L = 0; L < LabelsPerBand; ++L) {
      // Label numbers run on across bands, so every name is unique: band 1's first label is
      // QRLabel40.
      T += "    object QRLabel" + std::to_string(B * LabelsPerBand + L) +
           ": TQRLabel\r\n      Left = " + std::to_string(8 * L) +
           "\r\n      Top = 5\r\n      Width = 60\r\n      Height = 17\r\n      Size.Values = (\r\n"
           "        44.9791666666667\r\n        21.1666666666667\r\n        13.2291666666667\r\n"
           "        158.75)\r\n      Alignment = taLeftJustify\r\n      Caption = 'Descripci'#243'n del "
           "art'#237'culo'\r\n"
           "      Color = clWhite\r\n      Font.Style = [fsBold]\r\n      Transparent = False\r\n      FontSize = "
           "10\r\n    end\r\n";
    }
    T += "  end\r\n";
  }
  return T + "end\r\n";
}

const std::string& Text() {
  // Built once, on first use, so generating 100 bands of 40 labels each (4000 labels) never falls
  // inside a timed loop.
  static const std::string T = LargeReportText(100, 40);
  return T;
}

void TextToBinary(benchmark::State& State) {
  for (auto _ : State) {
    TStringStream In(Text());
    TMemoryStream Out;
    ObjectTextToBinary(In, Out);
    // Touching the output's memory keeps the conversion from being optimized away.
    benchmark::DoNotOptimize(Out.Memory());
  }
  // All three benchmarks count the text's size as bytes processed, so their rates compare even
  // where the input is the binary form.
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text().size()));
}
BENCHMARK(TextToBinary)->Unit(benchmark::kMillisecond);

void BinaryToText(benchmark::State& State) {
  // The binary form is made once, outside the timed loop; only the conversion back to text is
  // timed.
  TStringStream In(Text());
  TMemoryStream Binary;
  ObjectTextToBinary(In, Binary);
  for (auto _ : State) {
    // Reading moves the stream's position, so each pass rewinds to the start.
    Binary.SetPosition(0);
    TStringStream Out;
    ObjectBinaryToText(Binary, Out);
    benchmark::DoNotOptimize(Out.DataString().data());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text().size()));
}
BENCHMARK(BinaryToText)->Unit(benchmark::kMillisecond);

void TextToBinaryToText(benchmark::State& State) {
  for (auto _ : State) {
    TStringStream In(Text());
    TMemoryStream Binary;
    ObjectTextToBinary(In, Binary);
    Binary.SetPosition(0);
    TStringStream Out;
    ObjectBinaryToText(Binary, Out);
    benchmark::DoNotOptimize(Out.DataString().data());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text().size()));
  // text_MB reports the size of the input text in millions of bytes.
  State.counters["text_MB"] = static_cast<double>(Text().size()) / 1e6;
}
BENCHMARK(TextToBinaryToText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
