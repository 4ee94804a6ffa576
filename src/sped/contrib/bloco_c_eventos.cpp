// The block C hooks as the component publishes them: forwarded to Bloco_C.

#include "bloco_c_eventos.h"

#include "spedpiscofins.h"

namespace contrib {

// Asks the owner for the block at each call and keeps no pointer to it, so a hook is read from or
// set on whatever Bloco_C the component returns at that moment. Neither pointer is tested: the
// component must exist, with its block C created, before a hook is touched.
TBloco_C& TEventsBloco_C::Bloco() const {
    return *FOwner->Bloco_C();
}

const TWriteRegistroC481Event& TEventsBloco_C::OnBeforeWriteRegistroC481() const {
    return Bloco().OnBeforeWriteRegistroC481();
}
// The hook comes by value and is moved on, so nothing of it stays in this object.
void TEventsBloco_C::SetOnBeforeWriteRegistroC481(TWriteRegistroC481Event AValue) {
    Bloco().SetOnBeforeWriteRegistroC481(std::move(AValue));
}
const TWriteRegistroC485Event& TEventsBloco_C::OnBeforeWriteRegistroC485() const {
    return Bloco().OnBeforeWriteRegistroC485();
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC485(TWriteRegistroC485Event AValue) {
    Bloco().SetOnBeforeWriteRegistroC485(std::move(AValue));
}
const TWriteRegistroC491Event& TEventsBloco_C::OnBeforeWriteRegistroC491() const {
    return Bloco().OnBeforeWriteRegistroC491();
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC491(TWriteRegistroC491Event AValue) {
    Bloco().SetOnBeforeWriteRegistroC491(std::move(AValue));
}
const TWriteRegistroC495Event& TEventsBloco_C::OnBeforeWriteRegistroC495() const {
    return Bloco().OnBeforeWriteRegistroC495();
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC495(TWriteRegistroC495Event AValue) {
    Bloco().SetOnBeforeWriteRegistroC495(std::move(AValue));
}

} // namespace contrib
