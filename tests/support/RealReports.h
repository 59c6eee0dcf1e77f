// The real report files read from ../shared (never copied here): their
// names, a test-name form of them, and a comparison of lines that allows
// the other number style those files use.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

inline const std::vector<std::string>& RealReportFileNames() {
  static const std::vector<std::string> Names = {
      "01-winherd-nbas31b.dfm", "03-winherd-milkrecerrors.dfm", "11-winherd-livestockunitproj.dfm",
      "16-osf-labels.dfm",      "27-adj-contasreceber01.dfm",   "30-adj-caixa1.dfm",
      "49-she-etiq-cor.dfm",    "55-dut-formreport.dfm"};
  return Names;
}

inline std::string RealReportPath(const std::string& Name) {
  return std::string(OMB_SHARED_DIR) + "/real-reports/" + Name;
}

// "01-winherd-nbas31b.dfm" as a test name: "f01_winherd_nbas31b".
struct TRealReportName {
  template <class TInfo>
  std::string operator()(const TInfo& Info) const {
    std::string N = Info.param.substr(0, Info.param.find('.'));
    std::replace(N.begin(), N.end(), '-', '_');
    return "f" + N;
  }
};

// Equal lines, or lines whose value is a number of the same value written
// in either style ("100", "100.000000000000000000", a list's closing ")").
inline bool SameApartFromNumberStyle(std::string A, std::string B) {
  for (std::string* L : {&A, &B})
    if (!L->empty() && L->back() == '\r') L->pop_back();
  if (A == B) return true;
  struct TNumber {
    std::string Head;
    double Value = 0;
    bool Closes = false;
  };
  auto Split = [](std::string L, TNumber& N) {
    N.Closes = !L.empty() && L.back() == ')';
    if (N.Closes) L.pop_back();
    size_t P = L.find_last_of(' ') + 1;
    N.Head = L.substr(0, P);
    char* End = nullptr;
    N.Value = std::strtod(L.c_str() + P, &End);
    return P < L.size() && *End == '\0';
  };
  TNumber NA, NB;
  return Split(A, NA) && Split(B, NB) && NA.Head == NB.Head && NA.Closes == NB.Closes &&
         std::fabs(NA.Value - NB.Value) <= std::fabs(NA.Value) * 1e-14 + 1e-12;
}
