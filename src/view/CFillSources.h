#pragma once
// What the fill uses besides a colour: the texture ("テクスチャ"), an open
// view whose image the fill tiles, or none; it goes back to none when that
// view closes. The engines reach it as their fill sources, and the gradation
// renderer the application installs (none: a gradation kind fills with the
// colour).
#include "core/ChangeNotifications.h"
#include "engine/EditorServices.h"

class CRuvo2View;

class CFillSources : public IFillSources, public IChangeSubscriber {
public:
    void SetTextureView(CRuvo2View* view) { m_texture = view; }
    CRuvo2View* GetTextureView() const { return m_texture; }

    CImageEditor* GetFillTexture() override;
    IGradationRenderer* GetGradationRenderer() override { return m_gradation; }
    void SetGradationRenderer(IGradationRenderer* renderer) { m_gradation = renderer; }
    void OnChange(const ChangeEvent& event) override;

private:
    CRuvo2View* m_texture = nullptr;
    IGradationRenderer* m_gradation = nullptr;
    CChangeSubscription m_subscription{this};
};

// The program's one fill setting.
CFillSources& GetFillSources();
