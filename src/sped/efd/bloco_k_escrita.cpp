// Writers of block K below K001. Before each line its record's checks run in
// order; the first that fails raises and stops the block (K210's as
// ESPEDFiscalException, the others as platform::Exception). The record's line
// is then not added.

#include "bloco_k.h"

#include "bloco_0.h"

namespace efd {

namespace {

// The exception type is a parameter so that K210 can raise its own. The message is converted from
// UTF-8 only on failure, which is why callers pass plain literals.
template <typename E = platform::Exception> void FalhaSe(bool AFalha, const char* AMensagem) {
    if (AFalha)
        throw E(QString::fromUtf8(AMensagem));
}

// Both limits are inside the range: for 1 to 31 March, 31 March is accepted and 1 April is out. An
// unset date, 0, lies before any modern period and so counts as outside.
bool Fora(platform::TDateTime AData, platform::TDateTime AIni, platform::TDateTime AFin) {
    return AData < AIni || AData > AFin;
}

// K230 and K290: a production order needs its start date and its code.
void ChecaOrdemProducao(platform::TDateTime AIni, platform::TDateTime AFin, const QString& ACodigo) {
    // An unset date is 0, hence the tests against 0. A code "OP1" without a start date fails here,
    // as does an end date alone.
    FalhaSe((!ACodigo.isEmpty() || AFin > 0) && !(AIni > 0),
            "O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP");
    // Reached with an end date only if a start date is there too. A start date without a code
    // fails; start and code without an end date pass, and so does a record with all three empty.
    FalhaSe((AIni > 0 || AFin > 0) && ACodigo.isEmpty(),
            "O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP");
}

// Shared by the date checks of K220, K250 and K300.
const char* const MsgForaK100 =
    "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100";

} // namespace

int TBloco_K::DecimaisQtd() const {
    // K200 and K280 do not use this; they keep three decimals under every layout.
    return DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao112) ? 6 : 3;
}

void TBloco_K::WriteRegistroK100(TRegistroK001* RegK001) {
    // The period comes from block 0 when one is linked, otherwise from this block's own dates.
    // Both limits are read once and apply to all K100 registers.
    const platform::TDateTime ini = Bloco_0() ? Bloco_0()->DT_INI() : DT_INI();
    const platform::TDateTime fin = Bloco_0() ? Bloco_0()->DT_FIN() : DT_FIN();
    for (auto& r : RegK001->RegistroK100) {
        // Each K100 must lie wholly inside the file's period, limits included. The order of its
        // own two dates is not compared here.
        FalhaSe(Fora(r->DT_INI, ini, fin), "A data inicial está fora do periodo do EFD!");
        FalhaSe(Fora(r->DT_FIN, ini, fin), "A data final está fora do periodo do EFD!");
        AddLinha(Reg("K100") + LFillDate(r->DT_INI) + // DT_INI
                 LFillDate(r->DT_FIN));               // DT_FIN
        // The children go out in ascending register code, right after their K100 and before the
        // next one, because the file shows parentage by position alone.
        WriteRegistroK200(r.get());
        WriteRegistroK210(r.get());
        WriteRegistroK220(r.get());
        WriteRegistroK230(r.get());
        WriteRegistroK250(r.get());
        WriteRegistroK260(r.get());
        WriteRegistroK270(r.get());
        WriteRegistroK280(r.get());
        WriteRegistroK290(r.get());
        WriteRegistroK300(r.get());
    }
    // Counted after the loop, so a check that raises on the second K100 leaves this count
    // unchanged, although the first K100's children have already been counted.
    Soma(RegistroK100Count, RegK001->RegistroK100.Count());
}

void TBloco_K::WriteRegistroK200(TRegistroK100* RegK100) {
    for (auto& r : RegK100->RegistroK200) {
        // Equality is required, not a range: for a K100 ending on 31 March, stock dated 30 March
        // is refused.
        FalhaSe(r->DT_EST != RegK100->DT_FIN, "A data do estoque deve ser igual à data final do período de apuração "
                                              "– campo DT_FIN do Registro K100");
        // Stock of any kind other than estPropInformantePoder must name a participant. Because of
        // the trim, a code of blanks alone counts as missing.
        FalhaSe(r->IND_EST != TIndEstoque::estPropInformantePoder && r->COD_PART.trimmed().isEmpty(),
                "O campo COD_PART será obrigatório conforme informação do campo IND_EST");
        AddLinha(Reg("K200") + LFillDate(r->DT_EST) + // DT_EST
                 LFill(r->COD_ITEM) +                 // COD_ITEM
                 DFill(r->QTD, 3) +                   // QTD, always 3 decimals
                 LFill(Ord(r->IND_EST)) +             // IND_EST
                 LFill(r->COD_PART));                 // COD_PART
    }
    Soma(RegistroK200Count, RegK100->RegistroK200.Count());
}

void TBloco_K::WriteRegistroK210(TRegistroK100* RegK100) {
    // Leaving here drops the K215 lines too, since they are written only from the loop below.
    if (ValidacaoVersaoeLeiaute())
        return;
    const int dq = DecimaisQtd();
    for (auto& r : RegK100->RegistroK210) {
        const bool comOrdem = !r->COD_DOC_OS.isEmpty();
        // These checks build on one another. Order "OS1" without a start date stops here, as does
        // an end date without a start.
        FalhaSe<ESPEDFiscalException>((comOrdem || r->DT_FIN_OS > 0) && !(r->DT_INI_OS > 0),
                                      "O campo DT_INI_OS será obrigatório quando informado o campo COD_DOC_OS ou "
                                      "DT_FIN_OS");
        // The reverse case: a start date with no order code. A record with neither order nor dates
        // passes this check and the one before.
        FalhaSe<ESPEDFiscalException>(r->DT_INI_OS > 0 && !comOrdem,
                                      "O campo COD_DOC_OS será obrigatório quando informado o campo DT_INI_OS.");
        // There is only an upper limit, so an order begun before the K100 period is accepted.
        FalhaSe<ESPEDFiscalException>(comOrdem && r->DT_INI_OS > RegK100->DT_FIN,
                                      "O campo DT_INI_OS deve ser menor ou igual a DT_FIN do registro K100.");
        FalhaSe<ESPEDFiscalException>(comOrdem && Fora(r->DT_FIN_OS, RegK100->DT_INI, RegK100->DT_FIN),
                                      "O campo DT_FIN_OS deve estar compreendido no período de apuração do "
                                      "Registro K100");
        FalhaSe<ESPEDFiscalException>(r->DT_FIN_OS < r->DT_INI_OS,
                                      "O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS");
        AddLinha(Reg("K210") + LFillDate(r->DT_INI_OS) + // DT_INI_OS
                 LFillDate(r->DT_FIN_OS) +               // DT_FIN_OS
                 LFill(r->COD_DOC_OS) +                  // COD_DOC_OS
                 LFill(r->COD_ITEM_ORI) +                // COD_ITEM_ORI
                 DFill(r->QTD_ORI, dq));                 // QTD_ORI
        // The destination items follow the K210 line they were split from.
        WriteRegistroK215(r.get());
    }
    Soma(RegistroK210Count, RegK100->RegistroK210.Count());
}

void TBloco_K::WriteRegistroK215(TRegistroK210* RegK210) {
    if (ValidacaoVersaoeLeiaute())
        return;
    const int dq = DecimaisQtd();
    for (auto& r : RegK210->RegistroK215)
        AddLinha(Reg("K215") + LFill(r->COD_ITEM_DES) + // COD_ITEM_DES
                 DFill(r->QTD_DES, dq));                // QTD_DES
    Soma(RegistroK215Count, RegK210->RegistroK215.Count());
}

void TBloco_K::WriteRegistroK220(TRegistroK100* RegK100) {
    const int dq = DecimaisQtd();
    // Decided once for the whole list, so all lines of a run have the same number of fields: four
    // after the register code, or five with QTD_DEST.
    const bool comDestino = DesdeData(2018, 1, 1);
    for (auto& r : RegK100->RegistroK220) {
        // Checked against the dates of the K100 parent, which may be narrower than the file's
        // period.
        FalhaSe(Fora(r->DT_MOV, RegK100->DT_INI, RegK100->DT_FIN), MsgForaK100);
        QString linha = Reg("K220") + LFillDate(r->DT_MOV) + // DT_MOV
                        LFill(r->COD_ITEM_ORI) +             // COD_ITEM_ORI
                        LFill(r->COD_ITEM_DEST) +            // COD_ITEM_DEST
                        DFill(r->QTD, dq);                   // QTD
        if (comDestino)
            linha += DFill(r->QTD_DEST, dq); // QTD_DEST, from 2018
        AddLinha(linha);
    }
    Soma(RegistroK220Count, RegK100->RegistroK220.Count());
}

void TBloco_K::WriteRegistroK230(TRegistroK100* RegK100) {
    const int dq = DecimaisQtd();
    for (auto& r : RegK100->RegistroK230) {
        // Run before the line is built, so a refused order leaves neither its K230 line nor any of
        // its K235 lines.
        ChecaOrdemProducao(r->DT_INI_OP, r->DT_FIN_OP, r->COD_DOC_OP);
        AddLinha(Reg("K230") + LFillDate(r->DT_INI_OP) + // DT_INI_OP
                 LFillDate(r->DT_FIN_OP) +               // DT_FIN_OP
                 LFill(r->COD_DOC_OP) +                  // COD_DOC_OP
                 LFill(r->COD_ITEM) +                    // COD_ITEM
                 DFill(r->QTD_ENC, dq));                 // QTD_ENC
        WriteRegistroK235(r.get());
    }
    Soma(RegistroK230Count, RegK100->RegistroK230.Count());
}

void TBloco_K::WriteRegistroK235(TRegistroK230* RegK230) {
    // K230 has no such test, so when the detailed registers are left out the orders still appear,
    // without their components.
    if (ValidacaoVersaoeLeiaute())
        return;
    const int dq = DecimaisQtd();
    for (auto& r : RegK230->RegistroK235) {
        // Compared with the parent order's start, not with the K100 period. The same day is
        // allowed: for a start on 5 March, 5 March passes and 4 March fails.
        FalhaSe(r->DT_SAIDA < RegK230->DT_INI_OP, "A data de saída deve ser igual ou posterior ao início da produção, "
                                                  "informado em DT_INI_OP do Registro K230");
        AddLinha(Reg("K235") + LFillDate(r->DT_SAIDA) + // DT_SAIDA
                 LFill(r->COD_ITEM) +                   // COD_ITEM
                 DFill(r->QTD, dq) +                    // QTD
                 LFill(r->COD_INS_SUBST));              // COD_INS_SUBST
    }
    Soma(RegistroK235Count, RegK230->RegistroK235.Count());
}

void TBloco_K::WriteRegistroK250(TRegistroK100* RegK100) {
    const int dq = DecimaisQtd();
    for (auto& r : RegK100->RegistroK250) {
        // Production dates may fall on either limit of the K100 period.
        FalhaSe(Fora(r->DT_PROD, RegK100->DT_INI, RegK100->DT_FIN), MsgForaK100);
        AddLinha(Reg("K250") + LFillDate(r->DT_PROD) + // DT_PROD
                 LFill(r->COD_ITEM) +                  // COD_ITEM
                 DFill(r->QTD, dq));                   // QTD
        WriteRegistroK255(r.get());
    }
    Soma(RegistroK250Count, RegK100->RegistroK250.Count());
}

void TBloco_K::WriteRegistroK255(TRegistroK250* RegK250) {
    // As with K235, only the consumed items are left out; the K250 parent lines remain.
    if (ValidacaoVersaoeLeiaute())
        return;
    const int dq = DecimaisQtd();
    for (auto& r : RegK250->RegistroK255)
        AddLinha(Reg("K255") + LFillDate(r->DT_CONS) + // DT_CONS
                 LFill(r->COD_ITEM) +                  // COD_ITEM
                 DFill(r->QTD, dq) +                   // QTD
                 LFill(r->COD_INS_SUBST));             // COD_INS_SUBST
    Soma(RegistroK255Count, RegK250->RegistroK255.Count());
}

void TBloco_K::WriteRegistroK260(TRegistroK100* RegK100) {
    if (ValidacaoVersaoeLeiaute())
        return;
    const int dq = DecimaisQtd();
    for (auto& r : RegK100->RegistroK260) {
        // Only the end of the period limits the exit date, so goods that left in an earlier period
        // are accepted.
        FalhaSe(r->DT_SAIDA > RegK100->DT_FIN, "A data de saída deve ser menor ou igual a DT_FIN do Registro K100");
        AddLinha(Reg("K260") + LFill(r->COD_OP_OS) + // COD_OP_OS
                 LFill(r->COD_ITEM) +                // COD_ITEM
                 LFillDate(r->DT_SAIDA) +            // DT_SAIDA
                 DFill(r->QTD_SAIDA, dq) +           // QTD_SAIDA
                 LFillDate(r->DT_RET) +              // DT_RET
                 DFill(r->QTD_RET, dq));             // QTD_RET
        // Must come straight after the K260 line, which tells a reader which rework or repair the
        // items belong to.
        WriteRegistroK265(r.get());
    }
    Soma(RegistroK260Count, RegK100->RegistroK260.Count());
}

void TBloco_K::WriteRegistroK265(TRegistroK260* RegK260) {
    if (ValidacaoVersaoeLeiaute())
        return;
    const int dq = DecimaisQtd();
    // Uses the same number of decimals as the K260 parent, because both take it from DecimaisQtd.
    for (auto& r : RegK260->RegistroK265)
        AddLinha(Reg("K265") + LFill(r->COD_ITEM) + // COD_ITEM
                 DFill(r->QTD_CONS, dq) +           // QTD_CONS
                 DFill(r->QTD_RET, dq));            // QTD_RET
    Soma(RegistroK265Count, RegK260->RegistroK265.Count());
}

// The corrections of K270, K275 and K280 are empty when zero; a negative
// correction keeps its sign.

void TBloco_K::WriteRegistroK270(TRegistroK100* RegK100) {
    const int dq = DecimaisQtd();
    for (auto& r : RegK100->RegistroK270) {
        // Each correction gets its own flag as DFill's third argument: with QTD_COR_POS 5 and
        // QTD_COR_NEG 0, the first passes false and the second true.
        AddLinha(Reg("K270") + LFillDate(r->DT_INI_AP) +            // DT_INI_AP
                 LFillDate(r->DT_FIN_AP) +                          // DT_FIN_AP
                 LFill(r->COD_OP_OS) +                              // COD_OP_OS
                 LFill(r->COD_ITEM) +                               // COD_ITEM
                 DFill(r->QTD_COR_POS, dq, !(r->QTD_COR_POS > 0)) + // QTD_COR_POS
                 DFill(r->QTD_COR_NEG, dq, !(r->QTD_COR_NEG > 0)) + // QTD_COR_NEG
                 LFill(r->ORIGEM));                                 // ORIGEM
        WriteRegistroK275(r.get());
    }
    Soma(RegistroK270Count, RegK100->RegistroK270.Count());
}

void TBloco_K::WriteRegistroK275(TRegistroK270* RegK270) {
    // K270 is not subject to this test, so its correction lines are written even when the K275
    // ones are suppressed.
    if (ValidacaoVersaoeLeiaute())
        return;
    const int dq = DecimaisQtd();
    for (auto& r : RegK270->RegistroK275)
        AddLinha(Reg("K275") + LFill(r->COD_ITEM) +                 // COD_ITEM
                 DFill(r->QTD_COR_POS, dq, !(r->QTD_COR_POS > 0)) + // QTD_COR_POS
                 DFill(r->QTD_COR_NEG, dq, !(r->QTD_COR_NEG > 0)) + // QTD_COR_NEG
                 LFill(r->COD_INS_SUBST));                          // COD_INS_SUBST
    Soma(RegistroK275Count, RegK270->RegistroK275.Count());
}

void TBloco_K::WriteRegistroK280(TRegistroK100* RegK100) {
    for (auto& r : RegK100->RegistroK280) {
        // The comparison is strict, as the correction concerns stock from before this period: with
        // DT_INI on 1 March, 28 February passes and 1 March fails.
        FalhaSe(!(r->DT_EST < RegK100->DT_INI), "A data do estoque que está sendo corrigido deve ser anterior à data "
                                                "informada no campo DT_INI do Registro K100");
        AddLinha(Reg("K280") + LFillDate(r->DT_EST) +              // DT_EST
                 LFill(r->COD_ITEM) +                              // COD_ITEM
                 DFill(r->QTD_COR_POS, 3, !(r->QTD_COR_POS > 0)) + // QTD_COR_POS, always 3 decimals
                 DFill(r->QTD_COR_NEG, 3, !(r->QTD_COR_NEG > 0)) + // QTD_COR_NEG, always 3 decimals
                 LFill(Ord(r->IND_EST)) +                          // IND_EST
                 LFill(r->COD_PART));                              // COD_PART
    }
    Soma(RegistroK280Count, RegK100->RegistroK280.Count());
}

void TBloco_K::WriteRegistroK290(TRegistroK100* RegK100) {
    for (auto& r : RegK100->RegistroK290) {
        // Applies the same rules as K230. The line itself has no item or quantity; those are in
        // the K291 and K292 lists.
        ChecaOrdemProducao(r->DT_INI_OP, r->DT_FIN_OP, r->COD_DOC_OP);
        AddLinha(Reg("K290") + LFillDate(r->DT_INI_OP) + // DT_INI_OP
                 LFillDate(r->DT_FIN_OP) +               // DT_FIN_OP
                 LFill(r->COD_DOC_OP));                  // COD_DOC_OP
        WriteRegistroK291(r.get());
        WriteRegistroK292(r.get());
    }
    Soma(RegistroK290Count, RegK100->RegistroK290.Count());
}

// Works for any list whose items have COD_ITEM and QTD. The body can stay in this source file
// because its callers are all here; a call from another file would not link without an explicit
// instantiation.
template <typename L> void TBloco_K::WriteItemQtd(const L& ALista, const char* ACodigo, int& AContador) {
    const int dq = DecimaisQtd();
    // The register code is put into the text, so one template yields "QTD do Registro K291" or
    // "QTD do Registro K302". It is built before the loop, even for an empty list.
    const QString mensagem = QStringLiteral("Não é admitida quantidade negativa, valor deve ser maior que zero, "
                                            "informado em QTD do Registro %1")
                                 .arg(QLatin1String(ACodigo));
    for (auto& r : ALista) {
        // Zero is refused as well as negative values. It throws directly because FalhaSe takes a
        // plain literal and this message is a QString built at run time.
        if (!(r->QTD > 0))
            throw platform::Exception(mensagem);
        AddLinha(Reg(ACodigo) + LFill(r->COD_ITEM) + // COD_ITEM
                 DFill(r->QTD, dq));                 // QTD
    }
    // AContador is the caller's own counter, passed by reference. A refused item stops the writer
    // before this point, so the list is then not counted.
    Soma(AContador, ALista.Count());
}

void TBloco_K::WriteRegistroK291(TRegistroK290* RegK290) {
    WriteItemQtd(RegK290->RegistroK291, "K291", RegistroK291Count);
}

void TBloco_K::WriteRegistroK292(TRegistroK290* RegK290) {
    // K291 has no such condition: under a reduced layout an order still lists its K291 items while
    // the K292 list is passed over and its counter stays as it was.
    if (!ValidacaoVersaoeLeiaute())
        WriteItemQtd(RegK290->RegistroK292, "K292", RegistroK292Count);
}

void TBloco_K::WriteRegistroK300(TRegistroK100* RegK100) {
    for (auto& r : RegK100->RegistroK300) {
        // The same inclusive range test as Fora, written out; both limits of the K100 period are
        // accepted.
        FalhaSe(r->DT_PROD > RegK100->DT_FIN || r->DT_PROD < RegK100->DT_INI, MsgForaK100);
        // The line holds nothing but the date; the items and quantities follow in K301 and K302.
        AddLinha(Reg("K300") + LFillDate(r->DT_PROD)); // DT_PROD
        WriteRegistroK301(r.get());
        WriteRegistroK302(r.get());
    }
    Soma(RegistroK300Count, RegK100->RegistroK300.Count());
}

void TBloco_K::WriteRegistroK301(TRegistroK300* RegK300) {
    WriteItemQtd(RegK300->RegistroK301, "K301", RegistroK301Count);
}

void TBloco_K::WriteRegistroK302(TRegistroK300* RegK300) {
    // Mirrors K292: only this list depends on the layout type, while the K301 items are written in
    // either case.
    if (!ValidacaoVersaoeLeiaute())
        WriteItemQtd(RegK300->RegistroK302, "K302", RegistroK302Count);
}

} // namespace efd
