/*
 * Holds the settings of a gradation fill and gives access to the angle, copying and the exchange
 * with an INI section. GetAngle and SetAngle go through Kind, so a shape keeps its own angle while
 * another kind is chosen. The copy constructor and the assignment both end in CopyFrom. After a
 * load, ExchangeIni replaces a missing colour run or a centre that is no finite number.
 */
#include "effects/CImageGradationData.h"

#include <cmath>

#include "core/CIniFile.h"

namespace {

void SetBlackToWhite(CRgbGradationData& rgb) {
    rgb.Clear();
    rgb.AddStop(0, CRgb{0, 0, 0});
    rgb.AddStop(100, CRgb{255, 255, 255});
}

}  // namespace

CImageGradationData::CImageGradationData() : m_index(std::make_unique<CIndexGradationData>()) {
    SetBlackToWhite(m_rgb);
}

uint16_t CImageGradationData::GetAngle() const {
    switch (Kind) {
    case kLinear: return AngleLineShape;
    case kRectangle: return AngleRectangle;
    case kSquare: return AngleSquare;
    case kRadial: return AngleRadiance;
    default: return 0;
    }
}

// Kind has to be set first, since the angle goes to the shape chosen at that moment; with none or
// the circle it is dropped.
void CImageGradationData::SetAngle(uint16_t angle) {
    switch (Kind) {
    case kLinear: AngleLineShape = angle; break;
    case kRectangle: AngleRectangle = angle; break;
    case kSquare: AngleSquare = angle; break;
    case kRadial: AngleRadiance = angle; break;
    default: break;
    }
}

void CImageGradationData::CopyFrom(const CImageGradationData& other) {
    if (&other == this) return;
    m_rgb.CopyFrom(other.m_rgb);
    // Both objects own an index gradation from construction on, so the contents are copied, not
    // the pointer; its name stays as it was.
    m_index->CopyFrom(*other.m_index);
    AngleLineShape = other.AngleLineShape;
    AngleRectangle = other.AngleRectangle;
    AngleSquare = other.AngleSquare;
    AngleRadiance = other.AngleRadiance;
    UseColorMode = other.UseColorMode;
    RelativeGradation = other.RelativeGradation;
    Kind = other.Kind;
    UseTone = other.UseTone;
    XCenter = other.XCenter;
    YCenter = other.YCenter;
}

void CImageGradationData::ExchangeIni(bool save, std::string_view section, const CIniFile& ini) {
    m_rgb.ExchangeIni(save, section, ini);
    m_index->ExchangeIni(save, section, ini);
    ini.ExchangeWord(save, section, "AngleLineShape", AngleLineShape);
    ini.ExchangeWord(save, section, "AngleRectangle", AngleRectangle);
    ini.ExchangeWord(save, section, "AngleSquare", AngleSquare);
    ini.ExchangeWord(save, section, "AngleRadiance", AngleRadiance);
    ini.ExchangeByte(save, section, "UseColorMode", UseColorMode);
    ini.ExchangeBool(save, section, "RelativeGradation", RelativeGradation);
    ini.ExchangeByte(save, section, "Kind", Kind);
    ini.ExchangeFloat(save, section, "XCenter", XCenter);
    ini.ExchangeFloat(save, section, "YCenter", YCenter);
    if (!save) {
        // Runs after m_rgb has been loaded, as only then is it known whether stops came in.
        if (m_rgb.GetStopCount() == 0) SetBlackToWhite(m_rgb);
        // The centre scales the rectangle: a stored value that is no number
        // would make every pixel unplaceable.
        if (!std::isfinite(XCenter)) XCenter = 50.0f;
        if (!std::isfinite(YCenter)) YCenter = 50.0f;
    }
}
