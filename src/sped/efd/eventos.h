/*
 * Holds the callbacks with which a caller can act on lines while the blocks are written, grouped
 * in one object per block and reached through the component's accessors. Two macros generate each
 * hook's getter, setter and field, and differ in whether the setter is defined inline or only
 * declared here. Each group keeps a plain pointer back to the component that created it. A hook
 * starts empty and may stay so, since the line-adding code tests it before calling; one that is
 * set gets the line as text it can change before it goes into the block.
 */
#pragma once

// The hook sub-components of the EFD ICMS/IPI component. In blocks 0, D and
// E setting a hook stores it here and on the block object, whose writers call
// it; block C's writers fetch their hooks and the C100 veto from here through
// the component each time they need them.

#include "registros.h"

#include <functional>

namespace efd {

class TSPEDFiscal;
class TRegistroC100;

// Veto asked once per C100: a flag left true skips that C100 with its children.
using TCheckRegistroEvent = std::function<void(TRegistroC100* ARegistro, bool& AAbortar)>;

// A hook kept here and handed to the block object's field of the same name.
#define EFD_GANCHO_REPASSADO(Nome)                                                                                     \
public:                                                                                                                \
    const TWriteRegistroEvent& Nome() const {                                                                          \
        return F##Nome;                                                                                                \
    }                                                                                                                  \
    void Set##Nome(TWriteRegistroEvent AValue);                                                                        \
                                                                                                                       \
private:                                                                                                               \
    TWriteRegistroEvent F##Nome;

// A hook kept here only.
#define EFD_GANCHO(Nome)                                                                                               \
public:                                                                                                                \
    const TWriteRegistroEvent& Nome() const {                                                                          \
        return F##Nome;                                                                                                \
    }                                                                                                                  \
    void Set##Nome(TWriteRegistroEvent AValue) {                                                                       \
        F##Nome = std::move(AValue);                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    TWriteRegistroEvent F##Nome;

class TEventosBase {
public:
    // Only stores the address, which matters because the component creates these objects inside
    // its own constructor.
    explicit TEventosBase(TSPEDFiscal* AOwner) : FOwner(AOwner) {}
    virtual ~TEventosBase() = default;
    // Deleting the copies also leaves out the move operations, so a group stays at the address its
    // accessor returns.
    TEventosBase(const TEventosBase&) = delete;
    TEventosBase& operator=(const TEventosBase&) = delete;
    TSPEDFiscal* Owner() const { return FOwner; }

private:
    // Not owned: the component holds this object in a unique_ptr, so the pointer stays valid for
    // the object's whole life.
    TSPEDFiscal* FOwner;
};

// Six registers with three hooks each. In the shared block base, AddGancho starts from an empty
// line that the hook fills, while AddLinha hands the hook a built line to change.
class TEventsBloco_0 : public TEventosBase {
public:
    using TEventosBase::TEventosBase;
    // Each use of the macro ends in a private section and the next reopens a public one, so a
    // plain member added after these lines would be private.
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistro0000)
    EFD_GANCHO_REPASSADO(OnWriteRegistro0000)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistro0000)
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistro0200)
    EFD_GANCHO_REPASSADO(OnWriteRegistro0200)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistro0200)
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistro0206)
    EFD_GANCHO_REPASSADO(OnWriteRegistro0206)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistro0206)
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistro0500)
    EFD_GANCHO_REPASSADO(OnWriteRegistro0500)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistro0500)
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistro0600)
    EFD_GANCHO_REPASSADO(OnWriteRegistro0600)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistro0600)
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistro0990)
    EFD_GANCHO_REPASSADO(OnWriteRegistro0990)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistro0990)
};

// Block B has no hooks.
class TEventsBloco_B : public TEventosBase {
public:
    using TEventosBase::TEventosBase;
};

// C460 has only the hook for its own line, without the before and after pair that the other
// registers here have.
class TEventsBloco_C : public TEventosBase {
public:
    using TEventosBase::TEventosBase;
    EFD_GANCHO(OnBeforeWriteRegistroC111)
    EFD_GANCHO(OnWriteRegistroC111)
    EFD_GANCHO(OnAfterWriteRegistroC111)
    EFD_GANCHO(OnBeforeWriteRegistroC120)
    EFD_GANCHO(OnWriteRegistroC120)
    EFD_GANCHO(OnAfterWriteRegistroC120)
    EFD_GANCHO(OnBeforeWriteRegistroC170)
    EFD_GANCHO(OnWriteRegistroC170)
    EFD_GANCHO(OnAfterWriteRegistroC170)
    EFD_GANCHO(OnWriteRegistroC460)
    EFD_GANCHO(OnBeforeWriteRegistroC465)
    EFD_GANCHO(OnWriteRegistroC465)
    EFD_GANCHO(OnAfterWriteRegistroC465)
    EFD_GANCHO(OnBeforeWriteRegistroC470)
    EFD_GANCHO(OnWriteRegistroC470)
    EFD_GANCHO(OnAfterWriteRegistroC470)
    EFD_GANCHO(OnBeforeWriteRegistroC510)
    EFD_GANCHO(OnWriteRegistroC510)
    EFD_GANCHO(OnAfterWriteRegistroC510)
};

// Kept apart from the write hooks because a veto has another signature: it receives the register
// object and a flag, not the text of a line.
class TChecksBloco_C : public TEventosBase {
public:
    using TEventosBase::TEventosBase;
    // Empty when no veto was set. Calling an empty std::function throws std::bad_function_call, so
    // a caller has to test it first.
    const TCheckRegistroEvent& OnCheckRegistroC100() const { return FOnCheckRegistroC100; }
    // Passing an empty function removes the veto.
    void SetOnCheckRegistroC100(TCheckRegistroEvent AValue) { FOnCheckRegistroC100 = std::move(AValue); }

private:
    TCheckRegistroEvent FOnCheckRegistroC100;
};

class TEventsBloco_D : public TEventosBase {
public:
    using TEventosBase::TEventosBase;
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistroD100)
    EFD_GANCHO_REPASSADO(OnWriteRegistroD100)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistroD100)
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistroD110)
    EFD_GANCHO_REPASSADO(OnWriteRegistroD110)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistroD110)
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistroD510)
    EFD_GANCHO_REPASSADO(OnWriteRegistroD510)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistroD510)
};

// Only the closing register has hooks here. A closing line added with AddEncerramento is counted
// before its hook runs, so after 9 lines the hook sees a total of 10.
class TEventsBloco_E : public TEventosBase {
public:
    using TEventosBase::TEventosBase;
    EFD_GANCHO_REPASSADO(OnBeforeWriteRegistroE990)
    EFD_GANCHO_REPASSADO(OnWriteRegistroE990)
    EFD_GANCHO_REPASSADO(OnAfterWriteRegistroE990)
};

} // namespace efd
