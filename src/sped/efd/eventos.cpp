/*
 * Defines the setters that pass event handlers from the event classes of blocks 0, D and E on to
 * the blocks themselves. One macro holds the shared body, and each use of it below produces the
 * setter of one event. A setter keeps a copy of the handler in its own object and, when there is
 * an owner, also assigns it to the event of the same name in the owner's block. Each register
 * listed has three such events.
 */
#include "eventos.h"

#include "bloco_0.h"
#include "bloco_d.h"
#include "bloco_e.h"
#include "spedfiscal.h"

namespace efd {

// Nome has to match in three places: the setter, the F field and the block's member. The copy into
// the field must come first, because the move may leave AValue empty. Without an owner only the
// field is set, and this setter does not forward it later.
#define EFD_REPASSA(Classe, Bloco, Nome)                                                                               \
    void Classe::Set##Nome(TWriteRegistroEvent AValue) {                                                               \
        F##Nome = AValue;                                                                                              \
        if (Owner())                                                                                                   \
            Owner()->Bloco()->Nome = std::move(AValue);                                                                \
    }

// No semicolon follows a use, since the macro expands to a complete function definition. The
// setter also has to be declared in the class named first.
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0000)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnWriteRegistro0000)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0000)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0200)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnWriteRegistro0200)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0200)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0206)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnWriteRegistro0206)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0206)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0500)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnWriteRegistro0500)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0500)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0600)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnWriteRegistro0600)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0600)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0990)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnWriteRegistro0990)
EFD_REPASSA(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0990)

EFD_REPASSA(TEventsBloco_D, Bloco_D, OnBeforeWriteRegistroD100)
EFD_REPASSA(TEventsBloco_D, Bloco_D, OnWriteRegistroD100)
EFD_REPASSA(TEventsBloco_D, Bloco_D, OnAfterWriteRegistroD100)
EFD_REPASSA(TEventsBloco_D, Bloco_D, OnBeforeWriteRegistroD110)
EFD_REPASSA(TEventsBloco_D, Bloco_D, OnWriteRegistroD110)
EFD_REPASSA(TEventsBloco_D, Bloco_D, OnAfterWriteRegistroD110)
EFD_REPASSA(TEventsBloco_D, Bloco_D, OnBeforeWriteRegistroD510)
EFD_REPASSA(TEventsBloco_D, Bloco_D, OnWriteRegistroD510)
EFD_REPASSA(TEventsBloco_D, Bloco_D, OnAfterWriteRegistroD510)

EFD_REPASSA(TEventsBloco_E, Bloco_E, OnBeforeWriteRegistroE990)
EFD_REPASSA(TEventsBloco_E, Bloco_E, OnWriteRegistroE990)
EFD_REPASSA(TEventsBloco_E, Bloco_E, OnAfterWriteRegistroE990)

} // namespace efd
