#include "engine/CGridInfo.h"

#include "core/CIniFile.h"

bool CGridInfo::Equals(const CGridInfo& other) const {
    return CXInt == other.CXInt && CYInt == other.CYInt && Visible == other.Visible && Limit == other.Limit &&
           Line.Equals(other.Line) && Devide == other.Devide;
}

void CGridInfo::ExchangeIni(bool save, std::string_view section, const CIniFile& ini) {
    int cx = CXInt, cy = CYInt, limit = Limit;
    ini.ExchangeInt(save, section, "CXInt", cx);
    ini.ExchangeInt(save, section, "CYInt", cy);
    ini.ExchangeBool(save, section, "Visible", Visible);
    ini.ExchangeInt(save, section, "Limit", limit);
    ini.ExchangeBool(save, section, "Devide", Devide);
    CXInt = cx;
    CYInt = cy;
    Limit = limit;
    Line.ExchangeIni(save, section, ini);
}

namespace {
int DividedSpacing(int length, int parts) { return parts > 0 && length % parts == 0 ? length / parts : 0; }
}  // namespace

CSize CGridInfo::GetSpacing(int imageWidth, int imageHeight) const {
    if (!Devide) return {CXInt, CYInt};
    return {DividedSpacing(imageWidth, CXInt), DividedSpacing(imageHeight, CYInt)};
}
