#pragma once

// The component's sub-component that publishes the line hooks of block C:
// it holds no hook of its own, each property reads and sets the hook of the
// same name on its owner's Bloco_C.

#include "bloco_c.h"

#include <QString>

namespace contrib {

class TSPEDPisCofins;

class TEventsBloco_C {
public:
    // AOwner is the component whose block C it serves (not owned).
    explicit TEventsBloco_C(TSPEDPisCofins* AOwner) : FOwner(AOwner) {}
    ~TEventsBloco_C() { FOwner = nullptr; }
    TEventsBloco_C(const TEventsBloco_C&) = delete;
    TEventsBloco_C& operator=(const TEventsBloco_C&) = delete;

    TSPEDPisCofins* Owner() const { return FOwner; }
    // The name the component gives it.
    QString Name() const { return QStringLiteral("EventsBloco_C"); }

    const TWriteRegistroC481Event& OnBeforeWriteRegistroC481() const;
    void SetOnBeforeWriteRegistroC481(TWriteRegistroC481Event AValue);
    const TWriteRegistroC485Event& OnBeforeWriteRegistroC485() const;
    void SetOnBeforeWriteRegistroC485(TWriteRegistroC485Event AValue);
    const TWriteRegistroC491Event& OnBeforeWriteRegistroC491() const;
    void SetOnBeforeWriteRegistroC491(TWriteRegistroC491Event AValue);
    const TWriteRegistroC495Event& OnBeforeWriteRegistroC495() const;
    void SetOnBeforeWriteRegistroC495(TWriteRegistroC495Event AValue);

private:
    TBloco_C& Bloco() const;

    TSPEDPisCofins* FOwner;
};

} // namespace contrib
