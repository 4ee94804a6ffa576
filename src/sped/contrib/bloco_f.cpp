// Block F: creation and reset, the builders, the opener and closer writers
// and the 9900 entries.

#include "bloco_f.h"

#include "bloco_0.h"

namespace contrib {

// The virtual CriaRegistros resolves to this class's version here, so a new block is ready for the
// builders at once.
TBloco_F::TBloco_F() {
    CriaRegistros();
}

TBloco_F::~TBloco_F() {
    LiberaRegistros();
}

// Can be called again on a used block to start another file: opener and closer are set up first,
// then the counters go back to zero.
void TBloco_F::CriaRegistros() {
    CriaAberturaEncerramento();
    // A register with a counter has to stand both here and in RegistrosBloco9. Missing here, it
    // would carry the previous file's count into the next; missing there, it would get no 9900
    // entry.
    for (int* c : {&RegistroF010Count, &RegistroF100Count, &RegistroF111Count, &RegistroF120Count, &RegistroF129Count,
                   &RegistroF130Count, &RegistroF139Count, &RegistroF150Count, &RegistroF200Count, &RegistroF205Count,
                   &RegistroF210Count, &RegistroF211Count, &RegistroF500Count, &RegistroF509Count, &RegistroF510Count,
                   &RegistroF519Count, &RegistroF525Count, &RegistroF550Count, &RegistroF559Count, &RegistroF560Count,
                   &RegistroF569Count, &RegistroF600Count, &RegistroF700Count, &RegistroF800Count})
        *c = 0;
}

// Records obtained from the builders hang below the opener, so their pointers are not to be used
// after this call.
void TBloco_F::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistroF010* TBloco_F::RegistroF010New() {
    // Opens a new establishment: from now on the other builders add below this F010 and no longer
    // below the one before it.
    return FAbertura->RegistroF010.New();
}
TRegistroF100* TBloco_F::RegistroF100New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF100.New();
}
TRegistroF111* TBloco_F::RegistroF111New() {
    // Needs an F100 below the newest F010. If a first F010 has an F100 and a second F010 is then
    // added, the second needs its own F100 before this call.
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF100)->RegistroF111.New();
}
TRegistroF120* TBloco_F::RegistroF120New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF120.New();
}
TRegistroF129* TBloco_F::RegistroF129New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF120)->RegistroF129.New();
}
TRegistroF130* TBloco_F::RegistroF130New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF130.New();
}
TRegistroF139* TBloco_F::RegistroF139New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF130)->RegistroF139.New();
}
TRegistroF150* TBloco_F::RegistroF150New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF150.New();
}
TRegistroF200* TBloco_F::RegistroF200New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF200.New();
}
TRegistroF205* TBloco_F::RegistroF205New() {
    // An F200 holds its F205 as a member and not in a list, so nothing is created: repeated calls
    // for the same F200 return the same record, with the values set earlier. The pointer belongs
    // to the F200 and is not to be deleted.
    return &UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF200)->RegistroF205;
}
TRegistroF210* TBloco_F::RegistroF210New() {
    // A list again, unlike F205: each call adds another F210 to the last F200.
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF200)->RegistroF210.New();
}
TRegistroF211* TBloco_F::RegistroF211New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF200)->RegistroF211.New();
}
TRegistroF500* TBloco_F::RegistroF500New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF500.New();
}
TRegistroF509* TBloco_F::RegistroF509New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF500)->RegistroF509.New();
}
TRegistroF510* TBloco_F::RegistroF510New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF510.New();
}
TRegistroF519* TBloco_F::RegistroF519New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF510)->RegistroF519.New();
}
TRegistroF525* TBloco_F::RegistroF525New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF525.New();
}
TRegistroF550* TBloco_F::RegistroF550New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF550.New();
}
TRegistroF559* TBloco_F::RegistroF559New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF550)->RegistroF559.New();
}
TRegistroF560* TBloco_F::RegistroF560New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF560.New();
}
TRegistroF569* TBloco_F::RegistroF569New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroF010)->RegistroF560)->RegistroF569.New();
}
TRegistroF600* TBloco_F::RegistroF600New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF600.New();
}
TRegistroF700* TBloco_F::RegistroF700New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF700.New();
}
TRegistroF800* TBloco_F::RegistroF800New() {
    return UltimoItem(FAbertura->RegistroF010)->RegistroF800.New();
}

bool TBloco_F::ComF205() const {
    // Without a block 0 the answer is true; with one, only codEscrOpIncCumulativo gives false. The
    // null test has to come first, since the second half goes through that pointer. The result of
    // Registro0001() is not tested, so a linked block 0 must have its opener.
    return !Bloco_0() || Bloco_0()->Registro0001()->Registro0110.COD_INC_TRIB != TCodIncTrib::codEscrOpIncCumulativo;
}

void TBloco_F::WriteRegistroF001() {
    // Without an opener neither F001 nor anything below it is written.
    if (!FAbertura)
        return;
    EscreveAbertura("F001");
    // Runs after the opener line, since the F010 records and their children have to stand between
    // F001 and F990.
    if (ComDados())
        WriteRegistroF010(FAbertura.get());
}

void TBloco_F::WriteRegistroF990() {
    if (FEncerramento)
        AddEncerramento("F990");
}

// Reads the counters as they are, so it belongs after the writers have run; called earlier, it
// would pass on zeros or partial totals.
void TBloco_F::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "F010", RegistroF010Count);
    EntradaSeHouver(AEntradas, "F100", RegistroF100Count);
    EntradaSeHouver(AEntradas, "F111", RegistroF111Count);
    EntradaSeHouver(AEntradas, "F120", RegistroF120Count);
    EntradaSeHouver(AEntradas, "F129", RegistroF129Count);
    EntradaSeHouver(AEntradas, "F130", RegistroF130Count);
    EntradaSeHouver(AEntradas, "F139", RegistroF139Count);
    EntradaSeHouver(AEntradas, "F150", RegistroF150Count);
    EntradaSeHouver(AEntradas, "F200", RegistroF200Count);
    // Has its own counter although each F200 holds exactly one F205, so the two totals are free to
    // differ.
    EntradaSeHouver(AEntradas, "F205", RegistroF205Count);
    EntradaSeHouver(AEntradas, "F210", RegistroF210Count);
    EntradaSeHouver(AEntradas, "F211", RegistroF211Count);
    EntradaSeHouver(AEntradas, "F500", RegistroF500Count);
    EntradaSeHouver(AEntradas, "F509", RegistroF509Count);
    EntradaSeHouver(AEntradas, "F510", RegistroF510Count);
    EntradaSeHouver(AEntradas, "F519", RegistroF519Count);
    EntradaSeHouver(AEntradas, "F525", RegistroF525Count);
    EntradaSeHouver(AEntradas, "F550", RegistroF550Count);
    EntradaSeHouver(AEntradas, "F559", RegistroF559Count);
    EntradaSeHouver(AEntradas, "F560", RegistroF560Count);
    EntradaSeHouver(AEntradas, "F569", RegistroF569Count);
    EntradaSeHouver(AEntradas, "F600", RegistroF600Count);
    EntradaSeHouver(AEntradas, "F700", RegistroF700Count);
    EntradaSeHouver(AEntradas, "F800", RegistroF800Count);
}

} // namespace contrib
