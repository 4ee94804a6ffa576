// Writers of the goods document C100 and its complements C101 to C165.

#include "bloco_c.h"
#include "bloco_c_campos.h"

#include "sped/txt/validators.h"

namespace efd {

using enum TApuracaoIPI;
using enum TCodSit;
using enum TIndFrt;
using enum TIndOper;
using enum TIndOperST;
using enum TIndPerfil;
using enum TIndPgto;
using enum TIndVeicOper;
using enum TOrigemProcesso;
using enum TTipoTransporte;
using enum TVersaoLeiauteSPEDFiscal;

namespace {

// Writes the ordinal in base 10, filled with zeros to two digits, so ordinal 2 becomes "02". The
// order of the values in TCodSit is thus part of the file format: moving or inserting one changes
// the codes written.
QString CodSitText(TCodSit Value) {
    return QStringLiteral("%1").arg(Ord(Value), 2, 10, QChar(u'0'));
}

} // namespace

// Freight code of C100 by the start of the period: the table changed on
// 2012-01-01 and again on 2018-01-01.
QString IndFrtText(TIndFrt Value, TDateTime DtIni) {
    // Both limits include their first day: a period that starts on 2012-01-01 uses the new table,
    // one that starts on 2011-12-31 the old one. The start of the period decides, not the
    // document's date. When from2018 is true, from2012 is true as well.
    const bool from2018 = DtIni >= platform::EncodeDate(2018, 1, 1);
    const bool from2012 = DtIni >= platform::EncodeDate(2012, 1, 1);
    switch (Value) {
    // Before 2012 third parties had code 0, the issuer 1 and the recipient 2; from 2012 they are
    // 2, 0 and 1. The same digit therefore means different things in different periods.
    case tfPorContaEmitente:
        return from2012 ? QStringLiteral("0") : QStringLiteral("1");
    case tfPorContaDestinatario:
        return from2012 ? QStringLiteral("1") : QStringLiteral("2");
    case tfPorContaTerceiros:
        return from2012 ? QStringLiteral("2") : QStringLiteral("0");
    // Own transport has codes of its own only from 2018. In earlier periods it takes the code of
    // the matching party: for the sender "0" from 2012 and "1" before, the same as
    // tfPorContaEmitente.
    case tfProprioPorContaRemetente:
        return from2018 ? QStringLiteral("3") : (from2012 ? QStringLiteral("0") : QStringLiteral("1"));
    case tfProprioPorContaDestinatario:
        return from2018 ? QStringLiteral("4") : (from2012 ? QStringLiteral("1") : QStringLiteral("2"));
    case tfSemCobrancaFrete:
        return QStringLiteral("9");
    // No indicator gives an empty text. WriteGrupoC100 relies on this when it sets tfNenhum on a
    // cancelled document.
    case tfNenhum:
        break;
    }
    return QString();
}

// Payment code of C100 by the start of the period (table changed on
// 2012-07-01). An indicator that the period's table does not know is written
// empty.
QString IndPgtoText(TIndPgto Value, TDateTime DtIni) {
    // A period that starts on 2012-07-01 already uses the new table.
    const bool from2012jul = DtIni >= platform::EncodeDate(2012, 7, 1);
    switch (Value) {
    case tpVista:
        return QStringLiteral("0");
    case tpPrazo:
        return QStringLiteral("1");
    // This value and the next are mirror cases: each exists in one table only. For a period
    // starting on 2012-06-01 tpOutros is empty and tpSemPagamento is "9"; for one starting on
    // 2012-07-01 they are "2" and empty.
    case tpOutros:
        return from2012jul ? QStringLiteral("2") : QString();
    case tpSemPagamento:
        return from2012jul ? QString() : QStringLiteral("9");
    case tpNenhum:
        break;
    }
    return QString();
}

// Writes the documents by one of two paths and empties the list at the end of both. A document and
// its children form one group, written whole or not at all. After this call a C100 child cannot be
// added until a new C100 exists.
void TBloco_C::WriteRegistroC100(TRegistroC001* RegC001) {
    auto& list = RegC001->RegistroC100;
    if (SemGanchosC100()) {
        // No veto and no hook: the documents' groups may be formatted on
        // the cores, each group changing only its own registers, which the
        // thread that wrote them frees (nothing reads them again).
        const int escritos = list.Count();
        // The number of documents was read before this call, so the total does not depend on what
        // is left in the list once groups have been freed. Each call of the lambda handles one
        // document with its children.
        EscreveGruposLiberando(list, [&](TRegistroC100& r) { WriteGrupoC100(&r); });
        // With no veto possible on this path, the number written is the number that was in the
        // list.
        Soma(RegistroC100Count, escritos);
        list.Clear();
        return;
    }
    int written = 0;
    for (int i = 0; i < list.Count(); ++i) {
        TRegistroC100* r = list.Items(i);

        // The veto is asked afresh for every document: one vetoed document
        // must not drop the ones after it.
        bool abortar = false;
        // A veto skips the whole group, so the children of a vetoed document are not written
        // either, and the document is left out of the count.
        if (VetaRegistroC100(r, abortar))
            continue;
        WriteGrupoC100(r);
        ++written;
    }
    // Unlike the other path, this adds only the documents that passed the veto, which can be fewer
    // than the list holds.
    Soma(RegistroC100Count, written);
    list.Clear();
}

// Decides the path for the whole list: one check or hook that is set sends all the documents
// through the sequential loop, where user code is called in document order.
bool TBloco_C::SemGanchosC100() const {
    const TChecksBloco_C* checks = ChecksBloco_C();
    if (checks && checks->OnCheckRegistroC100())
        return false;
    // No events object means no hooks, so the answer is true, provided the check above found
    // nothing.
    const TEventsBloco_C* ev = EventsBloco_C();
    if (!ev)
        return true;
    // The addresses avoid copying the handlers; each is then tested for being set. A hook added to
    // another register of the C100 group must be listed here too, or the parallel path could be
    // taken while that hook is set.
    for (const TWriteRegistroEvent* h :
         {&ev->OnBeforeWriteRegistroC111(), &ev->OnWriteRegistroC111(), &ev->OnAfterWriteRegistroC111(),
          &ev->OnBeforeWriteRegistroC120(), &ev->OnWriteRegistroC120(), &ev->OnAfterWriteRegistroC120(),
          &ev->OnBeforeWriteRegistroC170(), &ev->OnWriteRegistroC170(), &ev->OnAfterWriteRegistroC170()})
        if (*h)
            return false;
    return true;
}

// Writes the C100 line and then its children. A model 55 document must have a key that is not just
// spaces, unless its number was voided (sdDoctoNumInutilizada). This is tested first because the
// message prints DT_DOC, which is cleared below for cancelled documents.
void TBloco_C::WriteGrupoC100(TRegistroC100* r) {
    // the message is made only for a document that fails the check
    if (r->COD_MOD == QLatin1String("55") && r->COD_SIT != sdDoctoNumInutilizada && r->CHV_NFE.trimmed().isEmpty())
        Check(false, QStringLiteral("(C-C100) Nota: %1\r\n         Série: %2\r\n         Emitida no dia: %3\r\n"
                                    "         Modelo: %4\r\n         ChaveNF: %5\r\n")
                         .arg(r->NUM_DOC, r->SER, platform::FormatDateTime(QStringLiteral("dd/mm/yyyy"), r->DT_DOC),
                              r->COD_MOD, r->CHV_NFE));

    // The code is made from COD_SIT itself, which the clearing below leaves alone, so a cancelled
    // document still shows its situation.
    const QString sit = CodSitText(r->COD_SIT);
    const bool cancelado = SituacaoCancelada(r->COD_SIT);
    // Clears the register itself, not a copy, so the child writers called later see the cleared
    // values too. With tfNenhum and tpNenhum the two code functions return empty text whatever the
    // period.
    if (cancelado) {
        r->DT_DOC = 0;
        r->DT_E_S = 0;
        r->IND_FRT = tfNenhum;
        r->IND_PGTO = tpNenhum;
    }
    // Model 65 is the consumer invoice (NFC-e). It sets the flag for the ST and IPI amounts even
    // when the document is valid: a normal model 65 passes false for VL_ICMS but true for VL_IPI.
    const bool nfce = r->COD_MOD == QLatin1String("65");
    const bool nuloNfce = nfce || cancelado; // ST and IPI amounts

    // Fields are known by position alone, so a field with no value still needs its LFill call;
    // leaving one out would shift those after it. The last argument of the amounts varies:
    // cancelado for most, nuloNfce for ST and IPI, and true in all cases for the four PIS and
    // COFINS amounts.
    AddLinha(Reg("C100") + LFill(Ord(r->IND_OPER)) +     // IND_OPER
             LFill(Ord(r->IND_EMIT)) +                   // IND_EMIT
             LFill(r->COD_PART) +                        // COD_PART
             LFill(r->COD_MOD) +                         // COD_MOD
             LFill(sit) +                                // COD_SIT
             LFill(r->SER) +                             // SER
             LFill(r->NUM_DOC) +                         // NUM_DOC
             LFill(r->CHV_NFE) +                         // CHV_NFE
             LFillDate(r->DT_DOC) +                      // DT_DOC
             LFillDate(r->DT_E_S) +                      // DT_E_S
             LFill(r->VL_DOC, 0, 2, cancelado) +         // VL_DOC
             LFill(IndPgtoText(r->IND_PGTO, DT_INI())) + // IND_PGTO
             LFill(r->VL_DESC, 0, 2, cancelado) +        // VL_DESC
             LFill(r->VL_ABAT_NT, 0, 2, cancelado) +     // VL_ABAT_NT
             LFill(r->VL_MERC, 0, 2, cancelado) +        // VL_MERC
             LFill(IndFrtText(r->IND_FRT, DT_INI())) +   // IND_FRT
             LFill(r->VL_FRT, 0, 2, cancelado) +         // VL_FRT
             LFill(r->VL_SEG, 0, 2, cancelado) +         // VL_SEG
             LFill(r->VL_OUT_DA, 0, 2, cancelado) +      // VL_OUT_DA
             LFill(r->VL_BC_ICMS, 0, 2, cancelado) +     // VL_BC_ICMS
             LFill(r->VL_ICMS, 0, 2, cancelado) +        // VL_ICMS
             LFill(r->VL_BC_ICMS_ST, 0, 2, nuloNfce) +   // VL_BC_ICMS_ST
             LFill(r->VL_ICMS_ST, 0, 2, nuloNfce) +      // VL_ICMS_ST
             LFill(r->VL_IPI, 0, 2, nuloNfce) +          // VL_IPI
             LFill(r->VL_PIS, 0, 2, true) +              // VL_PIS
             LFill(r->VL_COFINS, 0, 2, true) +           // VL_COFINS
             LFill(r->VL_PIS_ST, 0, 2, true) +           // VL_PIS_ST
             LFill(r->VL_COFINS_ST, 0, 2, true));        // VL_COFINS_ST

    // The order of these calls is the order of the lines in the file. A child line carries no
    // reference to its parent and belongs to the C100 above it, so the children must follow before
    // the next document is written.
    WriteRegistroC101(r);
    WriteRegistroC105(r);
    WriteRegistroC110(r);
    WriteRegistroC120(r);
    WriteRegistroC130(r);
    WriteRegistroC140(r);
    WriteRegistroC160(r);
    WriteRegistroC165(r);
    WriteRegistroC170(r);
    WriteRegistroC185(r);
    WriteRegistroC186(r);
    WriteRegistroC190(r);
    WriteRegistroC195(r);
}

void TBloco_C::WriteRegistroC101(TRegistroC100* RegC100) {
    for (auto& r : RegC100->RegistroC101) {
        AddLinha(Reg("C101") + LFill(r->VL_FCP_UF_DEST) + // VL_FCP_UF_DEST
                 LFill(r->VL_ICMS_UF_DEST) +              // VL_ICMS_UF_DEST
                 LFill(r->VL_ICMS_UF_REM));               // VL_ICMS_UF_REM
    }
    // The count is passed on even when the list is empty, and the loop then writes nothing.
    Conta(RegistroC101Count, RegC100->RegistroC101.Count());
}

void TBloco_C::WriteRegistroC105(TRegistroC100* RegC100) {
    for (auto& r : RegC100->RegistroC105) {
        // The UF is tested for each register before its line is added, and the message quotes the
        // value that failed.
        Check(sped::funChecaUF(r->UF),
              QStringLiteral("(C-C105) UF DESTINO: A UF \"%1\" informada é inválida!").arg(r->UF));
        // Only toLeasingVeiculos gives "1"; any other value of OPER is written as "0".
        AddLinha(Reg("C105") + LFill(r->OPER == toLeasingVeiculos ? QStringLiteral("1") : QStringLiteral("0")) + // OPER
                 LFill(r->UF));                                                                                  // UF
    }
    Conta(RegistroC105Count, RegC100->RegistroC105.Count());
}

void TBloco_C::WriteRegistroC110(TRegistroC100* RegC100) {
    for (auto& r : RegC100->RegistroC110) {
        AddLinha(Reg("C110") + LFill(r->COD_INF) + // COD_INF
                 LFill(r->TXT_COMPL));             // TXT_COMPL
        // The children are written inside the loop, right after their own C110. Writing them after
        // the loop would put them all under the last C110. Among themselves they go in code order,
        // C111 to C116.
        WriteRegistroC111(r.get());
        WriteRegistroC112(r.get());
        WriteRegistroC113(r.get());
        WriteRegistroC114(r.get());
        WriteRegistroC115(r.get());
        WriteRegistroC116(r.get());
    }
    Conta(RegistroC110Count, RegC100->RegistroC110.Count());
}

void TBloco_C::WriteRegistroC111(TRegistroC110* RegC110) {
    // The events object may be absent. An empty handler is then passed on, so the same calls serve
    // with and without hooks.
    auto* ev = EventsBloco_C();
    // This handler and the one after the loop are passed once for each C110, even one without any
    // C111.
    AddGancho(ev ? ev->OnBeforeWriteRegistroC111() : TWriteRegistroEvent());
    int n = 0;
    for (auto& r : RegC110->RegistroC111) {
        // Ordinals up to opJusticaEstadual are the codes themselves. The code table then jumps to
        // 9, so every later value is written as 9 and not as its ordinal.
        const int proc = Ord(r->IND_PROC);
        QString linha = Reg("C111") + LFill(r->NUM_PROC) +                // NUM_PROC
                        LFill(proc <= Ord(opJusticaEstadual) ? proc : 9); // IND_PROC
        // A line is counted only when AddLinha returns true, so n can be lower than the number of
        // registers in the list. That is why the count below uses n.
        if (AddLinha(linha, ev ? ev->OnWriteRegistroC111() : TWriteRegistroEvent()))
            ++n;
    }
    AddGancho(ev ? ev->OnAfterWriteRegistroC111() : TWriteRegistroEvent());
    Conta(RegistroC111Count, n);
}

void TBloco_C::WriteRegistroC112(TRegistroC110* RegC110) {
    for (auto& r : RegC110->RegistroC112) {
        AddLinha(Reg("C112") + LFill(Ord(r->COD_DA)) + // COD_DA
                 LFill(r->UF) +                        // UF
                 LFill(r->NUM_DA) +                    // NUM_DA
                 LFill(r->COD_AUT) +                   // COD_AUT
                 LFill(r->VL_DA) +                     // VL_DA
                 LFillDate(r->DT_VCTO) +               // DT_VCTO
                 LFillDate(r->DT_PGTO));               // DT_PGTO
    }
    Conta(RegistroC112Count, RegC110->RegistroC112.Count());
}

void TBloco_C::WriteRegistroC113(TRegistroC110* RegC110) {
    for (auto& r : RegC110->RegistroC113) {
        QString linha = Reg("C113") + LFill(Ord(r->IND_OPER)) + // IND_OPER
                        LFill(Ord(r->IND_EMIT)) +               // IND_EMIT
                        LFill(r->COD_PART) +                    // COD_PART
                        LFill(r->COD_MOD) +                     // COD_MOD
                        LFill(r->SER) +                         // SER
                        LFill(r->SUB) +                         // SUB
                        LFill(r->NUM_DOC) +                     // NUM_DOC
                        LFillDate(r->DT_DOC);                   // DT_DOC
        // The key is a ninth field at the end of the line. For older layouts it has to be absent,
        // not empty, because even an empty field would change the number of fields.
        if (DesdeLeiaute(vlVersao110))
            linha += LFill(r->CHV_DOCe); // CHV_DOCe (from layout 011)
        AddLinha(linha);
    }
    Conta(RegistroC113Count, RegC110->RegistroC113.Count());
}

void TBloco_C::WriteRegistroC114(TRegistroC110* RegC110) {
    for (auto& r : RegC110->RegistroC114) {
        AddLinha(Reg("C114") + LFill(r->COD_MOD) + // COD_MOD
                 LFill(r->ECF_FAB) +               // ECF_FAB
                 LFill(r->ECF_CX) +                // ECF_CX
                 LFill(r->NUM_DOC) +               // NUM_DOC
                 LFillDate(r->DT_DOC));            // DT_DOC
    }
    Conta(RegistroC114Count, RegC110->RegistroC114.Count());
}

void TBloco_C::WriteRegistroC115(TRegistroC110* RegC110) {
    for (auto& r : RegC110->RegistroC115) {
        // ttOutros has the fixed code 9 whatever its place in the enum; the other values are
        // written as their ordinals, so their order matters.
        const int carga = r->IND_CARGA == ttOutros ? 9 : Ord(r->IND_CARGA);
        AddLinha(Reg("C115") + LFill(carga) + // IND_CARGA
                 LFill(r->CNPJ_COL) +         // CNPJ_COL
                 LFill(r->IE_COL) +           // IE_COL
                 LFill(r->CPF_COL) +          // CPF_COL
                 LFill(r->COD_MUN_COL) +      // COD_MUN_COL
                 LFill(r->CNPJ_ENTG) +        // CNPJ_ENTG
                 LFill(r->IE_ENTG) +          // IE_ENTG
                 LFill(r->CPF_ENTG) +         // CPF_ENTG
                 LFill(r->COD_MUN_ENTG));     // COD_MUN_ENTG
    }
    Conta(RegistroC115Count, RegC110->RegistroC115.Count());
}

void TBloco_C::WriteRegistroC116(TRegistroC110* RegC110) {
    for (auto& r : RegC110->RegistroC116) {
        AddLinha(Reg("C116") + LFill(r->COD_MOD) + // COD_MOD
                 LFill(r->NR_SAT) +                // NR_SAT
                 LFill(r->CHV_CFE) +               // CHV_CFE
                 LFill(r->NUM_CFE) +               // NUM_CFE
                 LFillDate(r->DT_DOC));            // DT_DOC
    }
    Conta(RegistroC116Count, RegC110->RegistroC116.Count());
}

void TBloco_C::WriteRegistroC120(TRegistroC100* RegC100) {
    // The rule concerns only documents that do have a C120: with an empty list an outgoing
    // document passes. It is tested once for the document, before any of its C120 lines.
    if (RegC100->RegistroC120.Count() != 0 && RegC100->IND_OPER == tpSaidaPrestacao)
        Check(false,
              QStringLiteral("O RegistroC120, não deve ser gerado em movimentações de saída, no %1 e no %2, conforme "
                             "ATO COTEPE 09/08")
                  .arg(QStringLiteral("PerfilA"), QStringLiteral("PerfilB")));
    auto* ev = EventsBloco_C();
    // As with C111, the before and after handlers are passed once for each parent, here the C100,
    // even when it has no C120.
    AddGancho(ev ? ev->OnBeforeWriteRegistroC120() : TWriteRegistroEvent());
    int n = 0;
    for (auto& r : RegC100->RegistroC120) {
        QString linha = Reg("C120") + LFill(Ord(r->COD_DOC_IMP)) + // COD_DOC_IMP
                        LFill(r->NUM_DOC__IMP) +                   // NUM_DOC_IMP
                        LFill(r->PIS_IMP) +                        // PIS_IMP
                        LFill(r->COFINS_IMP) +                     // COFINS_IMP
                        LFill(r->NUM_ACDRAW);                      // NUM_ACDRAW
        // Only the lines AddLinha accepts are counted.
        if (AddLinha(linha, ev ? ev->OnWriteRegistroC120() : TWriteRegistroEvent()))
            ++n;
    }
    AddGancho(ev ? ev->OnAfterWriteRegistroC120() : TWriteRegistroEvent());
    Conta(RegistroC120Count, n);
}

namespace {
// Shared text for C130, C160 and C165, the registers refused on incoming documents. Reg is the
// code without the word "Registro", so "C130" gives "RegistroC130". It is read as Latin-1.
QString EntradaMsg(const char* Reg) {
    return QStringLiteral("O Registro%1, não deve ser gerado em movimentações de entrada, no %2 e no %3, conforme "
                          "ATO COTEPE 09/08")
        .arg(QLatin1String(Reg), QStringLiteral("PerfilA"), QStringLiteral("PerfilB"));
}
} // namespace

void TBloco_C::WriteRegistroC130(TRegistroC100* RegC100) {
    // Read the other way round, the check fails when there is at least one C130 and the document
    // is incoming (tpEntradaAquisicao). The text is built only in that case.
    if (!(RegC100->RegistroC130.Count() == 0 || RegC100->IND_OPER != tpEntradaAquisicao))
        Check(false, EntradaMsg("C130"));
    for (auto& r : RegC100->RegistroC130) {
        AddLinha(Reg("C130") + LFill(r->VL_SERV_NT) + // VL_SERV_NT
                 LFill(r->VL_BC_ISSQN) +              // VL_BC_ISSQN
                 LFill(r->VL_ISSQN) +                 // VL_ISSQN
                 LFill(r->VL_BC_IRRF) +               // VL_BC_IRRF
                 LFill(r->VL_IRRF) +                  // VL_IRRF
                 LFill(r->VL_BC_PREV) +               // VL_BC_PREV
                 LFill(r->VL_PREV));                  // VL_PREV
    }
    Conta(RegistroC130Count, RegC100->RegistroC130.Count());
}

void TBloco_C::WriteRegistroC140(TRegistroC100* RegC100) {
    for (auto& r : RegC100->RegistroC140) {
        // The ordinal of IND_TIT is the index, and the table is needed because the last code
        // breaks the sequence: ordinal 1 gives "01" but ordinal 4 gives "99". The ordinal must be
        // from 0 to 4, so a new value in the enum needs an entry here at the same position.
        static const char* const titulos[] = {"00", "01", "02", "03", "99"};
        AddLinha(Reg("C140") + LFill(Ord(r->IND_EMIT)) +                // IND_EMIT
                 LFill(QString::fromLatin1(titulos[Ord(r->IND_TIT)])) + // IND_TIT
                 LFill(r->DESC_TIT) +                                   // DESC_TIT
                 LFill(r->NUM_TIT) +                                    // NUM_TIT
                 LFill(QString::number(r->QTD_PARC), 2) +               // QTD_PARC
                 LFill(r->VL_TIT));                                     // VL_TIT
        // The instalments follow their own title at once, so that each C141 falls under the right
        // C140.
        WriteRegistroC141(r.get());
    }
    Conta(RegistroC140Count, RegC100->RegistroC140.Count());
}

void TBloco_C::WriteRegistroC141(TRegistroC140* RegC140) {
    for (auto& r : RegC140->RegistroC141) {
        AddLinha(Reg("C141") + LFill(r->NUM_PARC) + // NUM_PARC
                 LFillDate(r->DT_VCTO) +            // DT_VCTO
                 LFill(r->VL_PARC));                // VL_PARC
    }
    // Called once for each C140, so a document with three titles passes on three separate counts.
    Conta(RegistroC141Count, RegC140->RegistroC141.Count());
}

void TBloco_C::WriteRegistroC160(TRegistroC100* RegC100) {
    // Same rule as for C130: carriers and volumes are refused on an incoming document, and an
    // empty list passes.
    if (!(RegC100->RegistroC160.Count() == 0 || RegC100->IND_OPER != tpEntradaAquisicao))
        Check(false, EntradaMsg("C160"));
    for (auto& r : RegC100->RegistroC160) {
        AddLinha(Reg("C160") + LFill(r->COD_PART) + // COD_PART
                 LFill(r->VEIC_ID) +                // VEIC_ID
                 LFill(r->QTD_VOL) +                // QTD_VOL
                 LFill(r->PESO_BRT) +               // PESO_BRT
                 LFill(r->PESO_LIQ) +               // PESO_LIQ
                 LFill(r->UF_ID));                  // UF_ID
    }
    Conta(RegistroC160Count, RegC100->RegistroC160.Count());
}

void TBloco_C::WriteRegistroC165(TRegistroC100* RegC100) {
    // The direction is tested here as well, on its own: a document can have C165 without C160, so
    // the C160 check does not cover it.
    if (!(RegC100->RegistroC165.Count() == 0 || RegC100->IND_OPER != tpEntradaAquisicao))
        Check(false, EntradaMsg("C165"));
    for (auto& r : RegC100->RegistroC165) {
        // COD_PART and VEIC_ID open the line as in C160, but COD_AUT, NR_PASSE, HORA and TEMPER
        // come before the volumes, and the driver's fields before UF_ID. The two lines cannot
        // share one field list.
        AddLinha(Reg("C165") + LFill(r->COD_PART) + // COD_PART
                 LFill(r->VEIC_ID) +                // VEIC_ID
                 LFill(r->COD_AUT) +                // COD_AUT
                 LFill(r->NR_PASSE) +               // NR_PASSE
                 LFill(r->HORA) +                   // HORA
                 LFill(r->TEMPER) +                 // TEMPER
                 LFill(r->QTD_VOL) +                // QTD_VOL
                 LFill(r->PESO_BRT) +               // PESO_BRT
                 LFill(r->PESO_LIQ) +               // PESO_LIQ
                 LFill(r->NOM_MOT) +                // NOM_MOT
                 LFill(r->CPF) +                    // CPF
                 LFill(r->UF_ID));                  // UF_ID
    }
    Conta(RegistroC165Count, RegC100->RegistroC165.Count());
}

} // namespace efd
