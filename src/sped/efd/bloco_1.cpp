/*
 * Owns the life of block 1 and writes its outer part. The constructor builds an empty opener and
 * closer, the builders fill the lists under the opener, and WriteRegistro1001 then emits the 1001
 * line and walks those lists in register order. The writers below 1001 add to a counter per
 * register type, and RegistrosBloco9 hands these totals on, so it belongs after the writing.
 * LimpaRegistros returns the block to its starting state for another run; without it the counters
 * would keep adding up.
 */
#include "bloco_1.h"

#include "bloco_0.h"

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistro1001::TRegistro1001() {
    // WriteRegistro1001 can lower this flag but does not raise it, so the caller has to set
    // imComDados; lists filled under imSemDados yield only the 1001 line.
    IND_MOV = TIndMov::imSemDados;
}

TBloco_1::TBloco_1() {
    CriaRegistros();
}

TBloco_1::~TBloco_1() {
    LiberaRegistros();
}

// A counter missing from this list would carry its total over into the next run after
// LimpaRegistros. A new register type needs an entry here and one in RegistrosBloco9.
void TBloco_1::ZeraContadores() {
    for (int* c : {&Registro1010Count, &Registro1100Count, &Registro1105Count, &Registro1110Count, &Registro1200Count,
                   &Registro1210Count, &Registro1250Count, &Registro1255Count, &Registro1300Count, &Registro1310Count,
                   &Registro1320Count, &Registro1350Count, &Registro1360Count, &Registro1370Count, &Registro1390Count,
                   &Registro1391Count, &Registro1400Count, &Registro1500Count, &Registro1510Count, &Registro1600Count,
                   &Registro1601Count, &Registro1700Count, &Registro1710Count, &Registro1800Count, &Registro1900Count,
                   &Registro1910Count, &Registro1920Count, &Registro1921Count, &Registro1922Count, &Registro1923Count,
                   &Registro1925Count, &Registro1926Count, &Registro1960Count, &Registro1970Count, &Registro1975Count,
                   &Registro1980Count})
        *c = 0;
}

// Replacing the pointers destroys any earlier tree, so pointers taken from it dangle afterwards.
// The fresh 1990 also restarts QTD_LIN_1 at 0.
void TBloco_1::CriaRegistros() {
    FRegistro1001 = std::make_unique<TRegistro1001>();
    FRegistro1990 = std::make_unique<TRegistro1990>();
    ZeraContadores();
}

// Leaves both pointers null. The builders and QtdLinhas dereference them without a test, so
// CriaRegistros must run before either is used again.
void TBloco_1::LiberaRegistros() {
    FRegistro1001.reset();
    FRegistro1990.reset();
}

void TBloco_1::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

// The code text and the counter are paired by hand on each line, and a mismatch would report one
// register's total under another's code. 1001 and 1990 have no counter and are not reported here.
void TBloco_1::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "1010", Registro1010Count);
    EntradaSeHouver(AEntradas, "1100", Registro1100Count);
    EntradaSeHouver(AEntradas, "1105", Registro1105Count);
    EntradaSeHouver(AEntradas, "1110", Registro1110Count);
    EntradaSeHouver(AEntradas, "1200", Registro1200Count);
    EntradaSeHouver(AEntradas, "1210", Registro1210Count);
    EntradaSeHouver(AEntradas, "1250", Registro1250Count);
    EntradaSeHouver(AEntradas, "1255", Registro1255Count);
    EntradaSeHouver(AEntradas, "1300", Registro1300Count);
    EntradaSeHouver(AEntradas, "1310", Registro1310Count);
    EntradaSeHouver(AEntradas, "1320", Registro1320Count);
    EntradaSeHouver(AEntradas, "1350", Registro1350Count);
    EntradaSeHouver(AEntradas, "1360", Registro1360Count);
    EntradaSeHouver(AEntradas, "1370", Registro1370Count);
    EntradaSeHouver(AEntradas, "1390", Registro1390Count);
    EntradaSeHouver(AEntradas, "1391", Registro1391Count);
    EntradaSeHouver(AEntradas, "1400", Registro1400Count);
    EntradaSeHouver(AEntradas, "1500", Registro1500Count);
    EntradaSeHouver(AEntradas, "1510", Registro1510Count);
    EntradaSeHouver(AEntradas, "1600", Registro1600Count);
    EntradaSeHouver(AEntradas, "1601", Registro1601Count);
    EntradaSeHouver(AEntradas, "1700", Registro1700Count);
    EntradaSeHouver(AEntradas, "1710", Registro1710Count);
    EntradaSeHouver(AEntradas, "1800", Registro1800Count);
    EntradaSeHouver(AEntradas, "1900", Registro1900Count);
    EntradaSeHouver(AEntradas, "1910", Registro1910Count);
    EntradaSeHouver(AEntradas, "1920", Registro1920Count);
    EntradaSeHouver(AEntradas, "1921", Registro1921Count);
    EntradaSeHouver(AEntradas, "1922", Registro1922Count);
    EntradaSeHouver(AEntradas, "1923", Registro1923Count);
    EntradaSeHouver(AEntradas, "1925", Registro1925Count);
    EntradaSeHouver(AEntradas, "1926", Registro1926Count);
    EntradaSeHouver(AEntradas, "1960", Registro1960Count);
    EntradaSeHouver(AEntradas, "1970", Registro1970Count);
    EntradaSeHouver(AEntradas, "1975", Registro1975Count);
    EntradaSeHouver(AEntradas, "1980", Registro1980Count);
}

void TBloco_1::WriteRegistro1001() {
    TRegistro1001* r = FRegistro1001.get();
    if (!r)
        return;
    // The opener says "with data" only when a register follows it.
    if (!TemRegistrosAbaixo())
        r->IND_MOV = TIndMov::imSemDados;
    AddLinha(Reg("1001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    if (r->IND_MOV != TIndMov::imComDados)
        return;
    // The order of these calls is the order of the lines in the output; each call also writes the
    // registers nested under its own.
    WriteRegistro1010(r);
    WriteRegistro1100(r);
    WriteRegistro1200(r);
    WriteRegistro1250(r);
    WriteRegistro1300(r);
    WriteRegistro1350(r);
    WriteRegistro1390(r);
    WriteRegistro1400(r);
    WriteRegistro1500(r);
    WriteRegistro1600(r);
    WriteRegistro1601(r);
    WriteRegistro1700(r);
    WriteRegistro1800(r);
    WriteRegistro1900(r);
    // The same test guards these lists in TemRegistrosAbaixo. With a single 1960 item, nothing
    // else and UF "SP", that method returns false, the flag drops to imSemDados and only the 1001
    // line comes out.
    if (TabelasPE()) {
        WriteRegistro1960(r);
        WriteRegistro1970(r);
        WriteRegistro1980(r);
    }
}

bool TBloco_1::TabelasPE() const {
    // The null tests come before UF is read, so a missing block 0 or 0000 simply means false. The
    // comparison is exact: "pe" does not match.
    return DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao112) && Bloco_0() && Bloco_0()->Registro0000() &&
           Bloco_0()->Registro0000()->UF == QLatin1String("PE");
}

// Looks at the direct children alone, since a deeper register can exist only inside one of them.
// It dereferences the opener untested; WriteRegistro1001 has already ruled out null.
bool TBloco_1::TemRegistrosAbaixo() const {
    const TRegistro1001* r = FRegistro1001.get();
    // A list added under 1001 must be counted here too, or a block holding nothing else would be
    // marked as without data.
    for (int n : {r->Registro1010.Count(), r->Registro1100.Count(), r->Registro1200.Count(), r->Registro1250.Count(),
                  r->Registro1300.Count(), r->Registro1350.Count(), r->Registro1390.Count(), r->Registro1400.Count(),
                  r->Registro1500.Count(), r->Registro1600.Count(), r->Registro1601.Count(), r->Registro1700.Count(),
                  r->Registro1800.Count(), r->Registro1900.Count()})
        if (n > 0)
            return true;
    return TabelasPE() && (r->Registro1960.Count() > 0 || r->Registro1970.Count() > 0 || r->Registro1980.Count() > 0);
}

void TBloco_1::WriteRegistro1010(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1010) {
        QString linha = Reg("1010") + LFill(r->IND_EXP) + // IND_EXP
                        LFill(r->IND_CCRF) +              // IND_CCRF
                        LFill(r->IND_COMB) +              // IND_COMB
                        LFill(r->IND_USINA) +             // IND_USINA
                        LFill(r->IND_VA) +                // IND_VA
                        LFill(r->IND_EE) +                // IND_EE
                        LFill(r->IND_CART) +              // IND_CART
                        LFill(r->IND_FORM) +              // IND_FORM
                        LFill(r->IND_AER);                // IND_AER
        // Later layouts append fields and older ones omit them altogether: 9 fields before layout
        // 013, 12 in 013 and 13 from 014, not counting the register code.
        if (DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao112))
            linha += LFill(r->IND_GIAF1) + // IND_GIAF1 (from layout 013)
                     LFill(r->IND_GIAF3) + // IND_GIAF3 (from layout 013)
                     LFill(r->IND_GIAF4);  // IND_GIAF4 (from layout 013)
        if (DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao113))
            linha += LFill(r->IND_REST_RESSARC_COMPL_ICMS); // IND_REST_RESSARC_COMPL_ICMS (from layout 014)
        AddLinha(linha);
    }
    Soma(Registro1010Count, Reg1001->Registro1010.Count());
}

void TBloco_1::WriteRegistro1600(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1600)
        AddLinha(Reg("1600") + LFill(r->COD_PART) + // COD_PART
                 LFill(r->TOT_CREDITO) +            // TOT_CREDITO
                 LFill(r->TOT_DEBITO));             // TOT_DEBITO
    Soma(Registro1600Count, Reg1001->Registro1600.Count());
}

void TBloco_1::WriteRegistro1601(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1601)
        AddLinha(Reg("1601") + LFill(r->COD_PART_IP) + // COD_PART_IP
                 LFill(r->COD_PART_IT) +               // COD_PART_IT
                 LFill(r->TOT_VS) +                    // TOT_VS
                 LFill(r->TOT_ISS) +                   // TOT_ISS
                 LFill(r->TOT_OUTROS));                // TOT_OUTROS
    Soma(Registro1601Count, Reg1001->Registro1601.Count());
}

void TBloco_1::WriteRegistro1990() {
    // QtdLinhas dereferences FRegistro1990, so the closing line is skipped when there is none.
    // Call this after WriteRegistro1001, or the closer would precede the registers.
    if (FRegistro1990)
        AddEncerramento("1990");
}

} // namespace efd
