// Block 0: the writers, with the validation findings passed to OnError
// (the line is written in every case).

#include "bloco_0.h"

#include "sped/txt/validators.h"

namespace contrib {

using sped::funChecaCNPJ;
using sped::funChecaCPF;
using sped::funChecaGENERO;
using sped::funChecaMUN;
using sped::funChecaUF;

namespace {

// Two is a minimum width: 7 becomes "07", 12 stays "12", and a three-digit value would keep its
// three digits.
QString DoisDigitos(int AValor) {
    return QStringLiteral("%1").arg(AValor, 2, 10, QLatin1Char('0'));
}

// The code written is the member's position, so inserting or reordering members of TIndSitEsp
// changes what goes into the file. indNenhum is the exception and leaves the field without text.
QString IndSitEspToStr(TIndSitEsp AValor) {
    return AValor == TIndSitEsp::indNenhum ? QString() : QString::number(Ord(AValor));
}

// Same scheme as IndSitEspToStr but with two digits, so position 0 is written as "00" and not as
// an empty field; emptiness is kept for indNatPJNenhum.
QString IndNatPJToStr(TIndNatPJ AValor) {
    return AValor == TIndNatPJ::indNatPJNenhum ? QString() : DoisDigitos(Ord(AValor));
}

// indAtivoOutros has the fixed code "9", independent of its position; the other members are
// written by position, so their order in the enum matters.
QString IndAtivToStr(TIndAtiv AValor) {
    return AValor == TIndAtiv::indAtivoOutros ? QStringLiteral("9") : QString::number(Ord(AValor));
}

// COD_INC_TRIB, IND_APRO_CRED and COD_TIPO_CONT: the position plus one.
template <typename E> QString PosicaoMaisUm(E AValor) {
    // The first member, at position 0, is written as "1" and the second as "2". The enums passed
    // here must therefore keep the order of the codes.
    return QString::number(Ord(AValor) + 1);
}

// "1", "2", "9"; empty for a value past the three members.
QString IndRegCumToStr(TIndRegCum AValor) {
    // The codes are spelled out because they do not follow the positions: the third member is "9",
    // not "3". There is no default label, so a value outside the cases reaches the empty return at
    // the end.
    switch (AValor) {
    case TIndRegCum::codRegimeCaixa:
        return QStringLiteral("1");
    case TIndRegCum::codRegimeCompetEscritConsolidada:
        return QStringLiteral("2");
    case TIndRegCum::codRegimeCompetEscritDetalhada:
        return QStringLiteral("9");
    }
    return QString();
}

// Positions count from zero here, with no plus one: position 0 gives "00" and position 7 gives
// "07". tiOutras jumps to "99", whatever its position.
QString TipoItemToStr(TTipoItem AValor) {
    return AValor == TTipoItem::tiOutras ? QStringLiteral("99") : DoisDigitos(Ord(AValor));
}

// Empty for a value past the members (the writer's finding then reports it).
QString NaturezaContaToStr(TNaturezaConta AValor) {
    // These five members share one formula, so they must stay the first five of the enum in this
    // order: position 0 gives "01" and position 4 gives "05".
    switch (AValor) {
    case TNaturezaConta::ncgAtivo:
    case TNaturezaConta::ncgPassivo:
    case TNaturezaConta::ncgLiquido:
    case TNaturezaConta::ncgResultado:
    case TNaturezaConta::ncgCompensacao:
        return DoisDigitos(Ord(AValor) + 1);
    // The code jumps from "05" to "09" here, so this one is fixed instead of being computed from
    // the position.
    case TNaturezaConta::ncgOutras:
        return QStringLiteral("09");
    }
    return QString();
}

// A value outside the two members gives an empty string, which fails the S or A check in
// WriteRegistro0500 and is reported there.
QString IndCTAToStr(TIndCTA AValor) {
    switch (AValor) {
    case TIndCTA::indCTASintetica:
        return QStringLiteral("S");
    case TIndCTA::indCTAnalitica:
        return QStringLiteral("A");
    }
    return QString();
}

} // namespace

void TBloco_0::WriteRegistro0000() {
    const TRegistro0000* r = FRegistro0000.get();
    if (!r)
        return;
    // The first argument of Check is true when the value is acceptable; the values after the
    // message fill its %1, %2 and so on. The result does not steer what follows, so the line is
    // built even after a finding.
    Check(funChecaCNPJ(r->CNPJ), QStringLiteral("(0-0000) ENTIDADE: O CNPJ \"%1\" digitado é inválido!"), r->CNPJ);
    Check(funChecaUF(r->UF), QStringLiteral("(0-0000) ENTIDADE: A UF \"%1\" digitada é inválido!"), r->UF);
    Check(funChecaMUN(r->COD_MUN),
          QStringLiteral("(0-0000) ENTIDADE: O código do município \"%1\" digitado é inválido!"),
          QString::number(r->COD_MUN));
    // The number of the earlier receipt belongs to a rectifying file alone. For another
    // TIPO_ESCRIT the field is written empty even if the caller filled NUM_REC_ANTERIOR, and it
    // keeps its place so that the later fields do not shift.
    const bool retificadora = r->TIPO_ESCRIT == TTipoEscrit::tpEscrRetificadora;
    // The order of the terms is the order of the fields in the line. A field added, dropped or
    // moved here changes the position of those after it.
    AddLinha(Reg("0000")                                         //
             + e(CodVerToStr(r->COD_VER))                        //
             + e(QString::number(Ord(r->TIPO_ESCRIT)))           //
             + e(IndSitEspToStr(r->IND_SIT_ESP))                 //
             + (retificadora ? s(r->NUM_REC_ANTERIOR) : vazio()) //
             + d(r->DT_INI)                                      //
             + d(r->DT_FIN)                                      //
             + s(r->NOME)                                        //
             + s(r->CNPJ)                                        //
             + s(r->UF)                                          //
             + i(r->COD_MUN, 7)                                  //
             + sOpc(r->SUFRAMA, 9)                               //
             + e(IndNatPJToStr(r->IND_NAT_PJ))                   //
             + e(IndAtivToStr(r->IND_ATIV)));
}

// Writes the opening line and then drives the writers of the whole block, passing the 0001 object
// down as the root of the tree. The calls below run in ascending register order, which is the
// order of the lines in the file.
void TBloco_0::WriteRegistro0001() {
    TRegistro0001* r = FAbertura.get();
    if (!r)
        return;
    EscreveAbertura("0001");
    // A block without data consists of its opening line here; stopping at this point also keeps
    // WriteRegistro0110, which has no emptiness test of its own, from writing a line.
    if (!ComDados())
        return;
    WriteRegistro0035(r);
    WriteRegistro0100(r);
    WriteRegistro0110(r);
    WriteRegistro0120(r);
    WriteRegistro0140(r);
    WriteRegistro0500(r);
    WriteRegistro0600(r);
    WriteRegistro0900(r);
}

void TBloco_0::WriteRegistro0035(TRegistro0001* ARegistro0001) {
    // The list is skipped as a whole when the date condition for 1 March 2014 is not met, so
    // entries the caller added leave no lines.
    if (!DesdeData(2014, 3, 1))
        return;
    // EscreveLista runs the lambda for the items of the list and gets the register's counter along
    // with it. The lambda builds the line of one item, which is why there is no explicit Soma in
    // the list writers.
    EscreveLista(ARegistro0001->Registro0035, Registro0035Count, [&](const TRegistro0035& r) {
        AddLinha(Reg("0035")        //
                 + s(r.COD_SCP, 14) //
                 + s(r.DESC_SCP)    //
                 + s(r.INF_COMP));
    });
}

void TBloco_0::WriteRegistro0100(TRegistro0001* ARegistro0001) {
    EscreveLista(ARegistro0001->Registro0100, Registro0100Count, [&](const TRegistro0100& r) {
        // One of the two documents is enough: the finding comes up when both CPF and CNPJ are
        // blank. Trimming makes a field of spaces count as blank.
        Check(!(r.CPF.trimmed().isEmpty() && r.CNPJ.trimmed().isEmpty()),
              QStringLiteral("(0-0100) CONTADOR %1: O CNPJ/CPF é obrigatório!"), r.NOME);
        // CRC is tested without trimming, unlike the two documents above, so a value of spaces
        // passes as informed.
        Check(!r.CRC.isEmpty(), QStringLiteral("(0-0100) CONTADOR %1: O CRC é obrigatório!"), r.NOME);
        Check(funChecaCPF(r.CPF), QStringLiteral("(0-0100) CONTADOR %1: O CPF \"%2\" digitado é inválido!"), r.NOME,
              r.CPF);
        Check(funChecaCNPJ(r.CNPJ), QStringLiteral("(0-0100) CONTADOR %1: O CNPJ \"%2\" digitado é inválido!"), r.NOME,
              r.CNPJ);
        Check(funChecaMUN(r.COD_MUN),
              QStringLiteral("(0-0100) CONTADOR %1: O código do município \"%2\" digitado é inválido!"), r.NOME,
              QString::number(r.COD_MUN));
        // This message carries no name, since the name is the very thing that is empty when it
        // appears; the other 0100 findings use NOME as %1 to tell which accountant is meant.
        Check(!r.NOME.isEmpty(), QStringLiteral("(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!"));
        // FONE and FAX take up to eleven digits: a shorter number is padded
        // to ten, a longer one is kept whole.
        AddLinha(Reg("0100")          //
                 + s(r.NOME)          //
                 + s(r.CPF)           //
                 + s(r.CRC)           //
                 + s(r.CNPJ)          //
                 + s(r.CEP, 8)        //
                 + s(r.ENDERECO)      //
                 + s(r.NUM)           //
                 + s(r.COMPL)         //
                 + s(r.BAIRRO)        //
                 + sMin(r.FONE, 10)   //
                 + sMinOpc(r.FAX, 10) //
                 + s(r.EMAIL)         //
                 + i(r.COD_MUN, 7));
    });
}

// Registro0110 is embedded in the 0001 object and not kept in a list, so one line is attempted for
// a block with data. Its layout depends on the version and its content on the regime. For a
// cumulative file at version 201 whose activity is not financial, IND_APRO_CRED is empty and a
// cash regime gives "1" in the last field.
void TBloco_0::WriteRegistro0110(TRegistro0001* ARegistro0001) {
    TRegistro0110* r = &ARegistro0001->Registro0110;
    const bool cumulativo = r->COD_INC_TRIB == TCodIncTrib::codEscrOpIncCumulativo;
    const TCodVer versao = CodVer();
    // Version 100 writes IND_APRO_CRED even for the cumulative regime; in the other versions that
    // combination leaves the field empty.
    const bool esvazia = versao != TCodVer::vlVersao100; // from 002 on the regime empties fields
    QString linha = Reg("0110")                          //
                    + e(PosicaoMaisUm(r->COD_INC_TRIB))  //
                    + (esvazia && cumulativo ? vazio() : e(PosicaoMaisUm(r->IND_APRO_CRED))) //
                    + e(PosicaoMaisUm(r->COD_TIPO_CONT));
    // The last field exists from version 201 on. Before that nothing is appended, not even an
    // empty field, because the line is one field shorter.
    if (DesdeVersao(TCodVer::vlVersao201)) {
        // IND_REG_CUM applies to the cumulative regime, except when the 0000 register declares a
        // financial activity. In the other cases the field is present but empty.
        const bool semRegime = !cumulativo || FRegistro0000->IND_ATIV == TIndAtiv::indAtivoFincanceira;
        linha += semRegime ? vazio() : e(IndRegCumToStr(r->IND_REG_CUM));
    }
    // The counter goes up only when AddLinha reports success, so it matches the lines really
    // written. The other single registers follow the same pattern.
    if (AddLinha(linha))
        Soma(Registro0110Count, 1);
    WriteRegistro0111(r);
}

// Called right after the 0110 line, since 0111 is its child and has to follow it.
void TBloco_0::WriteRegistro0111(TRegistro0110* ARegistro0110) {
    const bool naoCumulativo = ARegistro0110->COD_INC_TRIB == TCodIncTrib::codEscrOpIncNaoCumulativo ||
                               ARegistro0110->COD_INC_TRIB == TCodIncTrib::codEscrOpIncAmbos;
    // Both conditions must hold: a regime with a non-cumulative part, and credits shared out by
    // the proportional method. Otherwise amounts filled into Registro0111 are ignored without a
    // finding.
    if (!naoCumulativo || ARegistro0110->IND_APRO_CRED != TIndAproCred::indMetodoDeRateioProporcional)
        return;
    const TRegistro0111& r = ARegistro0110->Registro0111;
    if (AddLinha(Reg("0111")                 //
                 + m(r.REC_BRU_NCUM_TRIB_MI) //
                 + m(r.REC_BRU_NCUM_NT_MI)   //
                 + m(r.REC_BRU_NCUM_EXP)     //
                 + m(r.REC_BRU_CUM)          //
                 + m(r.REC_BRU_TOTAL)))
        Soma(Registro0111Count, 1);
}

void TBloco_0::WriteRegistro0120(TRegistro0001* ARegistro0001) {
    EscreveLista(ARegistro0001->Registro0120, Registro0120Count, [&](const TRegistro0120& r) {
        AddLinha(Reg("0120")            //
                 + s(r.MES_DISPENSA, 6) //
                 + s(r.INF_COMP));
    });
}

void TBloco_0::WriteRegistro0140(TRegistro0001* ARegistro0001) {
    // The item is taken by non-const reference because the child writers below receive a pointer
    // to it.
    EscreveLista(ARegistro0001->Registro0140, Registro0140Count, [&](TRegistro0140& r) {
        AddLinha(Reg("0140")       //
                 + s(r.COD_EST)    //
                 + s(r.NOME)       //
                 + s(r.CNPJ)       //
                 + s(r.UF)         //
                 + s(r.IE)         //
                 + i(r.COD_MUN, 7) //
                 + s(r.IM)         //
                 + s(r.SUFRAMA));
        // The children are written inside the lambda so that they follow their own 0140 line
        // before the next establishment starts: 0140, 0145, 0150 and so on, then the next 0140.
        // Moving these calls out of the loop would detach them from their parent.
        WriteRegistro0145(&r);
        WriteRegistro0150(&r);
        WriteRegistro0190(&r);
        WriteRegistro0200(&r);
        WriteRegistro0400(&r);
        WriteRegistro0450(&r);
    });
}

void TBloco_0::WriteRegistro0145(TRegistro0140* ARegistro0140) {
    const TRegistro0145& r = ARegistro0140->Registro0145;
    // The object is embedded and thus exists for each 0140, so an empty COD_INC_TRIB is what marks
    // it as not used. Filling the amounts alone does not produce a line.
    if (r.COD_INC_TRIB.isEmpty())
        return;
    if (AddLinha(Reg("0145")               //
                 + s(r.COD_INC_TRIB)       //
                 + m(r.VL_REC_TOT)         //
                 + m(r.VL_REC_ATIV)        //
                 + m(r.VL_REC_DEMAIS_ATIV) //
                 + s(r.INFO_COMPL)))
        Soma(Registro0145Count, 1);
}

void TBloco_0::WriteRegistro0150(TRegistro0140* ARegistro0140) {
    EscreveLista(ARegistro0140->Registro0150, Registro0150Count, [&](const TRegistro0150& r) {
        // An empty CNPJ is no finding here, nor is an empty CPF below; neither is required of a
        // participant, while NOME is.
        if (!r.CNPJ.isEmpty())
            Check(funChecaCNPJ(r.CNPJ), QStringLiteral("(0-0150) %1-%2, o CNPJ \"%3\" digitado é inválido!"),
                  r.COD_PART, r.NOME, r.CNPJ);
        if (!r.CPF.isEmpty())
            Check(funChecaCPF(r.CPF), QStringLiteral("(0-0150) %1-%2, o CPF \"%3\" digitado é inválido!"), r.COD_PART,
                  r.NOME, r.CPF);
        Check(!r.NOME.isEmpty(), QStringLiteral("(0-0150) O nome do participante é obrigatório!"));
        // The municipality only for a participant in Brazil.
        const bool brasil = r.COD_PAIS == QLatin1String("01058") || r.COD_PAIS == QLatin1String("1058");
        // The country code is accepted with or without its leading zero. For another country
        // COD_MUN is written empty even if filled, and the empty field keeps SUFRAMA in ninth
        // place.
        AddLinha(Reg("0150")                            //
                 + s(r.COD_PART)                        //
                 + s(r.NOME)                            //
                 + s(r.COD_PAIS)                        //
                 + s(r.CNPJ)                            //
                 + s(r.CPF)                             //
                 + s(r.IE)                              //
                 + (brasil ? i(r.COD_MUN, 7) : vazio()) //
                 + s(r.SUFRAMA)                         //
                 + s(r.ENDERECO)                        //
                 + s(r.NUM)                             //
                 + s(r.COMPL)                           //
                 + s(r.BAIRRO));
    });
}

void TBloco_0::WriteRegistro0190(TRegistro0140* ARegistro0140) {
    EscreveLista(ARegistro0140->Registro0190, Registro0190Count, [&](const TRegistro0190& r) {
        AddLinha(Reg("0190") //
                 + s(r.UNID) //
                 + s(r.DESCR));
    });
}

void TBloco_0::WriteRegistro0200(TRegistro0140* ARegistro0140) {
    EscreveLista(ARegistro0140->Registro0200, Registro0200Count, [&](TRegistro0200& r) {
        // The genre is optional: an empty code is written as it is, and a filled one must pass the
        // check or be reported.
        if (!r.COD_GEN.isEmpty())
            Check(funChecaGENERO(r.COD_GEN), QStringLiteral("(0-0200) O código do gênero \"%1\" digitado é inválido!"),
                  r.COD_GEN);
        AddLinha(Reg("0200")                     //
                 + s(r.COD_ITEM)                 //
                 + s(r.DESCR_ITEM)               //
                 + s(r.COD_BARRA)                //
                 + s(r.COD_ANT_ITEM)             //
                 + s(r.UNID_INV)                 //
                 + e(TipoItemToStr(r.TIPO_ITEM)) //
                 + s(r.COD_NCM)                  //
                 + s(r.EX_IPI)                   //
                 + s(r.COD_GEN)                  //
                 + s(r.COD_LST)                  //
                 + v(r.ALIQ_ICMS));
        // As under 0140, the children of an item are written before the next item, so 0205, 0206
        // and 0208 stay below the 0200 they describe.
        WriteRegistro0205(&r);
        WriteRegistro0206(&r);
        WriteRegistro0208(&r);
    });
}

void TBloco_0::WriteRegistro0205(TRegistro0200* ARegistro0200) {
    EscreveLista(ARegistro0200->Registro0205, Registro0205Count, [&](const TRegistro0205& r) {
        AddLinha(Reg("0205")           //
                 + s(r.DESCR_ANT_ITEM) //
                 + d(r.DT_INI)         //
                 + d(r.DT_FIM)         //
                 + s(r.COD_ANT_ITEM));
    });
}

void TBloco_0::WriteRegistro0206(TRegistro0200* ARegistro0200) {
    const TRegistro0206& r = ARegistro0200->Registro0206;
    // COD_COMB decides whether the embedded 0206 is used; a code made of spaces counts as absent.
    if (r.COD_COMB.trimmed().isEmpty())
        return;
    if (AddLinha(Reg("0206") + s(r.COD_COMB)))
        Soma(Registro0206Count, 1);
}

void TBloco_0::WriteRegistro0208(TRegistro0200* ARegistro0200) {
    const TRegistro0208& r = ARegistro0200->Registro0208;
    // Here a dedicated enum member, not an empty text, says that the item has no 0208. COD_GRU and
    // MARCA_COM are then ignored.
    if (r.COD_TAB == TIndCodIncidencia::codIndiTabNaoTem)
        return;
    // The table code is the member's position in two digits, so position 4 is written as "04" and
    // the order of the enum fixes the codes.
    if (AddLinha(Reg("0208")                      //
                 + e(DoisDigitos(Ord(r.COD_TAB))) //
                 + s(r.COD_GRU)                   //
                 + s(r.MARCA_COM)))
        Soma(Registro0208Count, 1);
}

void TBloco_0::WriteRegistro0400(TRegistro0140* ARegistro0140) {
    EscreveLista(ARegistro0140->Registro0400, Registro0400Count, [&](const TRegistro0400& r) {
        AddLinha(Reg("0400")    //
                 + s(r.COD_NAT) //
                 + s(r.DESCR_NAT));
    });
}

void TBloco_0::WriteRegistro0450(TRegistro0140* ARegistro0140) {
    EscreveLista(ARegistro0140->Registro0450, Registro0450Count, [&](const TRegistro0450& r) {
        AddLinha(Reg("0450")    //
                 + s(r.COD_INF) //
                 + s(r.TXT));
    });
}

void TBloco_0::WriteRegistro0500(TRegistro0001* ARegistro0001) {
    EscreveLista(ARegistro0001->Registro0500, Registro0500Count, [&](const TRegistro0500& r) {
        // Both enums are converted once, so the checks judge exactly the text that goes into the
        // line.
        const QString natureza = NaturezaContaToStr(r.COD_NAT_CC);
        const QString indicador = IndCTAToStr(r.IND_CTA);
        // contains() looks for a substring and is true for an empty one, so the emptiness test
        // must come first; without it a value past the members would go unreported.
        Check(!natureza.isEmpty() && QStringLiteral("01,02,03,04,05,09,10,99").contains(natureza),
              QStringLiteral("(0-0500) O código da natureza da conta/grupo de contas \"%1\" digitado é inválido!"),
              natureza);
        // IndCTAToStr returns "S", "A" or empty, so this finding means that IND_CTA held a value
        // outside its two members.
        Check(indicador == QLatin1String("S") || indicador == QLatin1String("A"),
              QStringLiteral("(0-0500) O indicador \"%1\" do tipo de conta, deve ser informado  S ou A!"), indicador);
        AddLinha(Reg("0500")        //
                 + d(r.DT_ALT)      //
                 + e(natureza)      //
                 + s(indicador, 1)  //
                 + s(r.NIVEL)       //
                 + s(r.COD_CTA)     //
                 + s(r.NOME_CTA)    //
                 + s(r.COD_CTA_REF) //
                 + s(r.CNPJ_EST));
    });
}

void TBloco_0::WriteRegistro0600(TRegistro0001* ARegistro0001) {
    EscreveLista(ARegistro0001->Registro0600, Registro0600Count, [&](const TRegistro0600& r) {
        AddLinha(Reg("0600")     //
                 + d(r.DT_ALT)   //
                 + s(r.COD_CCUS) //
                 + s(r.CCUS));
    });
}

void TBloco_0::WriteRegistro0900(TRegistro0001* ARegistro0001) {
    // Unlike 0111 or 0145, this register is held by pointer, and a null pointer means that it was
    // not created and gets no line.
    const TRegistro0900* r = ARegistro0001->Registro0900.get();
    if (!r)
        return;
    if (AddLinha(Reg("0900")                  //
                 + f(r->REC_TOTAL_BLOCO_A, 2) //
                 + vf(r->REC_NRB_BLOCO_A, 2)  //
                 + f(r->REC_TOTAL_BLOCO_C, 2) //
                 + vf(r->REC_NRB_BLOCO_C, 2)  //
                 + f(r->REC_TOTAL_BLOCO_D, 2) //
                 + vf(r->REC_NRB_BLOCO_D, 2)  //
                 + f(r->REC_TOTAL_BLOCO_F, 2) //
                 + vf(r->REC_NRB_BLOCO_F, 2)  //
                 + f(r->REC_TOTAL_BLOCO_I, 2) //
                 + vf(r->REC_NRB_BLOCO_I, 2)  //
                 + f(r->REC_TOTAL_BLOCO_1, 2) //
                 + vf(r->REC_NRB_BLOCO_1, 2)  //
                 + f(r->REC_TOTAL_PERIODO, 2) //
                 + vf(r->REC_TOTAL_NRB_PERIODO, 2)))
        Soma(Registro0900Count, 1);
}

// Closes the block, so it has to be called after WriteRegistro0001. Without a closing object
// nothing is written.
void TBloco_0::WriteRegistro0990() {
    if (FEncerramento)
        AddEncerramento("0990");
}

} // namespace contrib
