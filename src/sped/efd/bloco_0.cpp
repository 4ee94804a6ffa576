/*
 * Builds and writes block 0 of the EFD file: the entity, its accountant and the tables of
 * participants, units, items, assets and accounts. A caller fills the tree under 0001, where a
 * child record goes to the last parent added. WriteRegistro0001 then walks the tree in register
 * order, checking values shortly before their line is formed and raising a counter for the lines
 * added. RegistrosBloco9 reads those counters, so the block has to be written before its entries
 * are collected. LimpaRegistros renews tree, content and counters for the next file.
 */
#include "bloco_0.h"

#include "sped/txt/validators.h"

#include <QLocale>

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistro0001::TRegistro0001() {
    // Until this is changed to imComDados, WriteRegistro0001 stops after the opener and a possible
    // 0002, whatever the child lists hold.
    IND_MOV = TIndMov::imSemDados;
}

using sped::Existe;
using sped::funChecaCEP;
using sped::funChecaCNPJ;
using sped::funChecaCPF;
using sped::funChecaGENERO;
using sped::funChecaIE;
using sped::funChecaMUN;
using sped::funChecaUF;

namespace {

// Gives the 1-based position of the first record whose field equals AValor, as text, or an empty
// string when there is none. The comparison is exact, case included: in a list with "A", "B", "B",
// the value "B" gives "2" and "b" gives an empty string.
template <typename L, typename F> QString Posicao(const L& ALista, F ACampo, const QString& AValor) {
    int i = 0;
    for (const auto& r : ALista) {
        ++i;
        if (ACampo(*r) == AValor)
            return QString::number(i);
    }
    return QString();
}

// Meant for messages: the short format follows the program's default locale, so the same date can
// look different on two machines. Dates in the file's lines go through LFillDate instead.
QString DataCurta(platform::TDateTime AData) {
    return QLocale().toString(platform::QDateFromDateTime(AData), QLocale::ShortFormat);
}

} // namespace

// --- lookups ---

bool TRegistro0150List::LocalizaRegistro(const QString& ACodigo) const {
    return sped::LocalizaParticipante(*this, ACodigo);
}

// As in the similar lookups below, the lambda picks the field that serves as the record's key. A
// lookup only answers whether the code is there and leaves the list as it is, so a builder's
// caller can ask before adding a record.
bool TRegistro0190List::LocalizaRegistro(const QString& AUNID) const {
    return Existe(
        *this, [](const TRegistro0190& r) { return r.UNID; }, AUNID);
}

bool TRegistro0200List::LocalizaRegistro(const QString& ACOD_ITEM) const {
    return Existe(
        *this, [](const TRegistro0200& r) { return r.COD_ITEM; }, ACOD_ITEM);
}

bool TRegistro0206List::LocalizaRegistro(const QString& ACOD_COMB) const {
    return Existe(
        *this, [](const TRegistro0206& r) { return r.COD_COMB; }, ACOD_COMB);
}

bool TRegistro0300List::LocalizaRegistro(const QString& ACOD_IND_BEM) const {
    return Existe(
        *this, [](const TRegistro0300& r) { return r.COD_IND_BEM; }, ACOD_IND_BEM);
}

bool TRegistro0400List::LocalizaRegistro(const QString& ACOD_NAT) const {
    return Existe(
        *this, [](const TRegistro0400& r) { return r.COD_NAT; }, ACOD_NAT);
}

bool TRegistro0450List::LocalizaRegistro(const QString& ACOD_INF) const {
    return Existe(
        *this, [](const TRegistro0450& r) { return r.COD_INF; }, ACOD_INF);
}

// This overload gives a position instead of a yes or no: ATexto True searches the TXT field, False
// the code. An empty result means not found, so test for that before turning the result into a
// number.
QString TRegistro0450List::LocalizaRegistro(const QString& AValor, bool ATexto) const {
    if (ATexto)
        return Posicao(
            *this, [](const TRegistro0450& r) { return r.TXT; }, AValor);
    return Posicao(
        *this, [](const TRegistro0450& r) { return r.COD_INF; }, AValor);
}

bool TRegistro0460List::LocalizaRegistro(const QString& ACOD_OBS) const {
    return Existe(
        *this, [](const TRegistro0460& r) { return r.COD_OBS; }, ACOD_OBS);
}

// Works as in 0450: when two observations share the same TXT, the position of the earlier one is
// returned.
QString TRegistro0460List::LocalizaRegistro(const QString& AValor, bool ATexto) const {
    if (ATexto)
        return Posicao(
            *this, [](const TRegistro0460& r) { return r.TXT; }, AValor);
    return Posicao(
        *this, [](const TRegistro0460& r) { return r.COD_OBS; }, AValor);
}

// --- block life ---

TBloco_0::TBloco_0() {
    // Block 0 serves as its own block 0 for whatever the base class reads through this pointer.
    SetBloco_0(this);
    CriaRegistros();
}

TBloco_0::~TBloco_0() {
    LiberaRegistros();
}

// The writers add to the counters and never set them, so they must start at zero here. Without
// this, a second file with three 0190 records after a first one with three would report 6. A new
// counter has to join the list below.
void TBloco_0::CriaRegistros() {
    FRegistro0000 = std::make_unique<TRegistro0000>();
    FRegistro0001 = std::make_unique<TRegistro0001>();
    FRegistro0002 = std::make_unique<TRegistro0002>();
    FRegistro0990 = std::make_unique<TRegistro0990>();
    for (int* c : {&Registro0005Count, &Registro0015Count, &Registro0150Count, &Registro0175Count, &Registro0190Count,
                   &Registro0200Count, &Registro0205Count, &Registro0206Count, &Registro0210Count, &Registro0220Count,
                   &Registro0221Count, &Registro0300Count, &Registro0305Count, &Registro0400Count, &Registro0450Count,
                   &Registro0460Count, &Registro0500Count, &Registro0600Count})
        *c = 0;
}

// Leaves the four pointers null, which is why Grava0002 and the writers of 0000, 0001 and 0990
// test them. Everything in the tree under 0001 goes with it.
void TBloco_0::LiberaRegistros() {
    FRegistro0000.reset();
    FRegistro0001.reset();
    FRegistro0002.reset();
    FRegistro0990.reset();
}

// Pointers a caller got from the builders or from the old registers are invalid after this. The
// new 0000 is blank too, so the period and the entity's data have to be filled in again.
void TBloco_0::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

// --- builders with a parent test ---

TRegistro0175* TBloco_0::Registro0175New() {
    // The record joins the last 0150, so the order of the calls decides the owner: 0150 "A", 0150
    // "B", then 0175 puts the change under "B". Without a 0150, UltimoPai raises
    // ESPEDFiscalException with a message built from the two codes.
    return UltimoPai<ESPEDFiscalException>(FRegistro0001->Registro0150, "0175", "0150")->Registro0175.New();
}
// This and the next four builders attach to the last 0200 in the same way, so an item's children
// must be added before the next item is created.
TRegistro0205* TBloco_0::Registro0205New() {
    return UltimoPai<ESPEDFiscalException>(FRegistro0001->Registro0200, "0205", "0200")->Registro0205.New();
}
TRegistro0206* TBloco_0::Registro0206New() {
    return UltimoPai<ESPEDFiscalException>(FRegistro0001->Registro0200, "0206", "0200")->Registro0206.New();
}
TRegistro0210* TBloco_0::Registro0210New() {
    return UltimoPai<ESPEDFiscalException>(FRegistro0001->Registro0200, "0210", "0200")->Registro0210.New();
}
TRegistro0220* TBloco_0::Registro0220New() {
    return UltimoPai<ESPEDFiscalException>(FRegistro0001->Registro0200, "0220", "0200")->Registro0220.New();
}
TRegistro0221* TBloco_0::Registro0221New() {
    return UltimoPai<ESPEDFiscalException>(FRegistro0001->Registro0200, "0221", "0200")->Registro0221.New();
}

// --- block 9 ---

bool TBloco_0::Grava0002() const {
    // Both the writer and the block 9 entry ask this one test, so the 0002 line and its count
    // cannot disagree. It takes a period from 2020 on and an industrial entity; any other IND_ATIV
    // gives no 0002.
    return FRegistro0002 && DesdeData(2020, 1, 1) && FRegistro0000 && FRegistro0000->IND_ATIV == TIndAtiv::atIndustrial;
}

void TBloco_0::EntradasBloco9(TEntradasBloco9& AEntradas) const {
    // Kept apart from RegistrosBloco9 because 0002 does not depend on IND_MOV: WriteRegistro0001
    // writes it even for a block without data. Its count is 1, as the register is single.
    if (Grava0002())
        AEntradas.append({QStringLiteral("0002"), 1});
    TBlocoEFD::EntradasBloco9(AEntradas);
}

// Reports what the writers counted, so it gives useful numbers only after WriteRegistro0001 has
// run. A new register needs its counter here as well as in CriaRegistros and in its writer, or its
// lines will be missing from the control totals.
void TBloco_0::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "0005", Registro0005Count);
    EntradaSeHouver(AEntradas, "0015", Registro0015Count);
    // 0100 has no counter: its writer adds a single line for a block with data, hence the fixed 1.
    AEntradas.append({QStringLiteral("0100"), 1});
    EntradaSeHouver(AEntradas, "0150", Registro0150Count);
    EntradaSeHouver(AEntradas, "0175", Registro0175Count);
    EntradaSeHouver(AEntradas, "0190", Registro0190Count);
    EntradaSeHouver(AEntradas, "0200", Registro0200Count);
    EntradaSeHouver(AEntradas, "0205", Registro0205Count);
    EntradaSeHouver(AEntradas, "0206", Registro0206Count);
    EntradaSeHouver(AEntradas, "0210", Registro0210Count);
    EntradaSeHouver(AEntradas, "0220", Registro0220Count);
    EntradaSeHouver(AEntradas, "0221", Registro0221Count);
    EntradaSeHouver(AEntradas, "0300", Registro0300Count);
    EntradaSeHouver(AEntradas, "0305", Registro0305Count);
    EntradaSeHouver(AEntradas, "0400", Registro0400Count);
    EntradaSeHouver(AEntradas, "0450", Registro0450Count);
    EntradaSeHouver(AEntradas, "0460", Registro0460Count);
    EntradaSeHouver(AEntradas, "0500", Registro0500Count);
    EntradaSeHouver(AEntradas, "0600", Registro0600Count);
}

// --- writers ---

void TBloco_0::WriteRegistro0000() {
    TRegistro0000* r = FRegistro0000.get();
    if (!r)
        return;
    // The before hook is added ahead of the checks and the line, the after hook behind them.
    // Moving either would change where a caller's own content stands in relation to 0000.
    AddGancho(OnBeforeWriteRegistro0000);
    Check(funChecaCNPJ(r->CNPJ), QStringLiteral("(0-0000) ENTIDADE: O CNPJ \"%1\" digitado é inválido!"), r->CNPJ);
    Check(funChecaCPF(r->CPF), QStringLiteral("(0-0000) ENTIDADE: O CPF \"%1\" digitado é inválido!"), r->CPF);
    Check(funChecaUF(r->UF), QStringLiteral("(0-0000) ENTIDADE: A UF \"%1\" digitada é inválido!"), r->UF);
    // The state is passed along because the format and check digits of a state registration differ
    // from state to state.
    Check(funChecaIE(r->IE, r->UF),
          QStringLiteral("(0-0000) ENTIDADE: A inscrição estadual \"%1\" digitada é inválida!"), r->IE);
    Check(funChecaMUN(r->COD_MUN),
          QStringLiteral("(0-0000) ENTIDADE: O código do município \"%1\" digitado é inválido!"),
          QString::number(r->COD_MUN));
    // A field is known only by its place in the line, so one added, dropped or moved here shifts
    // the meaning of those after it. The numeric municipality code is given a width of 7.
    AddLinha(Reg("0000")                                //
                 + LFill(CodVerToStr(r->COD_VER))       // COD_VER
                 + LFill(Ord(r->COD_FIN), 1)            // COD_FIN
                 + LFillDate(r->DT_INI)                 // DT_INI
                 + LFillDate(r->DT_FIN)                 // DT_FIN
                 + LFill(r->NOME)                       // NOME
                 + LFill(r->CNPJ)                       // CNPJ
                 + LFill(r->CPF)                        // CPF
                 + LFill(r->UF)                         // UF
                 + LFill(r->IE)                         // IE
                 + LFill(r->COD_MUN, 7)                 // COD_MUN
                 + LFill(r->IM)                         // IM
                 + LFill(r->SUFRAMA)                    // SUFRAMA
                 + LFill(IndPerfilToStr(r->IND_PERFIL)) // IND_PERFIL
                 + LFill(Ord(r->IND_ATIV), 1),          // IND_ATIV
             OnWriteRegistro0000);
    AddGancho(OnAfterWriteRegistro0000);
}

void TBloco_0::WriteRegistro0001() {
    TRegistro0001* r = FRegistro0001.get();
    if (!r)
        return;
    AddLinha(Reg("0001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    // 0002 comes between the opener and the test of IND_MOV, so an industrial entity gets it even
    // when the block has no data.
    if (Grava0002()) {
        Check(!FRegistro0002->CLAS_ESTAB_IND.isEmpty(),
              QStringLiteral("(0-0002) Contribuinte Industrial ou equiparado a industrial deve ser informada a "
                             "classificação do estabelecimento conforme tabela 4.5.5!"));
        AddLinha(Reg("0002") + LFill(FRegistro0002->CLAS_ESTAB_IND)); // CLAS_ESTAB_IND
    }
    // Records already in the child lists are not written when the opener says "no data"; filling a
    // list is not enough by itself.
    if (r->IND_MOV != TIndMov::imComDados)
        return;
    // The order of these calls is the order of the registers in the file.
    WriteRegistro0005(r);
    WriteRegistro0015(r);
    WriteRegistro0100(r);
    WriteRegistro0150(r);
    WriteRegistro0190(r);
    WriteRegistro0200(r);
    WriteRegistro0300(r);
    WriteRegistro0400(r);
    WriteRegistro0450(r);
    WriteRegistro0460(r);
    WriteRegistro0500(r);
    WriteRegistro0600(r);
}

void TBloco_0::WriteRegistro0005(TRegistro0001* ARegistro0001) {
    const TRegistro0005& r = ARegistro0001->Registro0005;
    // The postal code is checked against the entity's state, which is held in 0000 and not in
    // 0005, so 0000 must exist when this runs.
    const QString uf = FRegistro0000->UF;
    Check(funChecaCEP(r.CEP, uf),
          QStringLiteral("(0-0005) COMPLEMENTO DA ENTIDADE \"%1\": O CEP \"%2\" digitada é inválido para a unidade de "
                         "federação \"%3\"!"),
          r.FANTASIA, r.CEP, uf);
    // The count follows AddLinha's result: a line that was not added must not enter the totals of
    // block 9, which would then differ from the lines in the file.
    if (AddLinha(Reg("0005")         //
                 + LFill(r.FANTASIA) // FANTASIA
                 + LFill(r.CEP, 8)   // CEP
                 + LFill(r.ENDERECO) // ENDERECO
                 + LFill(r.NUM)      // NUM
                 + LFill(r.COMPL)    // COMPL
                 + LFill(r.BAIRRO)   // BAIRRO
                 + LFill(r.FONE)     // FONE
                 + LFill(r.FAX)      // FAX
                 + LFill(r.EMAIL)))  // EMAIL
        Soma(Registro0005Count, 1);
}

void TBloco_0::WriteRegistro0015(TRegistro0001* ARegistro0001) {
    // Lines are counted in n and added to the counter once after the loop. Should a check raise
    // midway, the counter keeps its earlier value.
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0015) {
        Check(funChecaUF(r->UF_ST),
              QStringLiteral("(0-0015) CONTRIBUINTE SUBSTITUTO: A UF \"%1\" digitada é inválido!"), r->UF_ST);
        // The registration belongs to the substitute's state, so UF_ST is used here and not the
        // entity's UF.
        Check(funChecaIE(r->IE_ST, r->UF_ST),
              QStringLiteral("(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"%1\" digitada é inválida!"),
              r->IE_ST);
        if (AddLinha(Reg("0015")         //
                     + LFill(r->UF_ST)   // UF_ST
                     + LFill(r->IE_ST))) // IE_ST
            ++n;
    }
    Soma(Registro0015Count, n);
}

void TBloco_0::WriteRegistro0100(TRegistro0001* ARegistro0001) {
    // A single record rather than a list, so a block with data gets a 0100 line even if the caller
    // filled in nothing; the check of NOME is what reports that case.
    const TRegistro0100& r = ARegistro0001->Registro0100;
    Check(funChecaCPF(r.CPF), QStringLiteral("(0-0100) CONTADOR: %1, o CPF \"%2\" digitado é inválido!"), r.NOME,
          r.CPF);
    Check(funChecaCNPJ(r.CNPJ), QStringLiteral("(0-0100) CONTADOR: %1, o CNPJ \"%2\" digitado é inválido!"), r.NOME,
          r.CNPJ);
    Check(funChecaMUN(r.COD_MUN),
          QStringLiteral("(0-0100) CONTADOR: %1, o código do município \"%2\" digitado é inválido!"), r.NOME,
          QString::number(r.COD_MUN));
    Check(!r.NOME.isEmpty(), QStringLiteral("(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!"));
    AddLinha(Reg("0100")             //
             + LFill(r.NOME)         // NOME
             + LFill(r.CPF)          // CPF
             + LFill(r.CRC)          // CRC
             + LFill(r.CNPJ)         // CNPJ
             + LFill(r.CEP, 8)       // CEP
             + LFill(r.ENDERECO)     // ENDERECO
             + LFill(r.NUM)          // NUM
             + LFill(r.COMPL)        // COMPL
             + LFill(r.BAIRRO)       // BAIRRO
             + LFill(r.FONE)         // FONE
             + LFill(r.FAX)          // FAX
             + LFill(r.EMAIL)        // EMAIL
             + LFill(r.COD_MUN, 7)); // COD_MUN
}

void TBloco_0::WriteRegistro0150(TRegistro0001* ARegistro0001) {
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0150) {
        // An empty CNPJ or CPF is not checked, so a participant may have just one of them, or
        // neither.
        if (!r->CNPJ.isEmpty())
            Check(funChecaCNPJ(r->CNPJ), QStringLiteral("(0-0150) %1-%2, o CNPJ \"%3\" digitado é inválido!"),
                  r->COD_PART, r->NOME, r->CNPJ);
        if (!r->CPF.isEmpty())
            Check(funChecaCPF(r->CPF), QStringLiteral("(0-0150) %1-%2, o CPF \"%3\" digitado é inválido!"), r->COD_PART,
                  r->NOME, r->CPF);
        // The two numbers are joined so that the message shows whichever of them is filled.
        Check(!r->NOME.isEmpty(), QStringLiteral("(0-0150) O nome do participante com CPF/CNPJ %1 é obrigatório!"),
              r->CNPJ + r->CPF);
        Check(!r->ENDERECO.isEmpty(),
              QStringLiteral("(0-150) O Endereço do participante \"%1 - %2 - CPF/CNPJ %3\" é obrigatório!"),
              r->COD_PART, r->NOME, r->CNPJ + r->CPF);
        // A participant abroad (any country but Brazil, 1058) has the municipality 9999999.
        const bool brasil = r->COD_PAIS == QLatin1String("01058") || r->COD_PAIS == QLatin1String("1058");
        // Only the spellings "01058" and "1058" count as Brazil, so an empty COD_PAIS also gets
        // 9999999. With "1058" and COD_MUN 3550308 the field is 3550308; with any other country
        // code the stored COD_MUN is ignored.
        if (AddLinha(Reg("0150")                                                          //
                     + LFill(r->COD_PART)                                                 // COD_PART
                     + LFill(r->NOME)                                                     // NOME
                     + LFill(r->COD_PAIS)                                                 // COD_PAIS
                     + LFill(r->CNPJ)                                                     // CNPJ
                     + LFill(r->CPF)                                                      // CPF
                     + LFill(r->IE)                                                       // IE
                     + (brasil ? LFill(r->COD_MUN, 7) : LFill(QStringLiteral("9999999"))) // COD_MUN
                     + LFill(r->SUFRAMA)                                                  // SUFRAMA
                     + LFill(r->ENDERECO)                                                 // ENDERECO
                     + LFill(r->NUM)                                                      // NUM
                     + LFill(r->COMPL)                                                    // COMPL
                     + LFill(r->BAIRRO)))                                                 // BAIRRO
            ++n;
        // A 0175 line does not name its participant; it belongs to the 0150 line above it. The
        // children must therefore be written before the next participant.
        WriteRegistro0175(r.get());
    }
    Soma(Registro0150Count, n);
}

void TBloco_0::WriteRegistro0175(TRegistro0150* ARegistro0150) {
    int n = 0;
    for (const auto& r : ARegistro0150->Registro0175) {
        // Both ends of the period are included: for 1 to 31 January, a change dated on the 1st or
        // the 31st passes and one dated 1 February goes to the message.
        Check(r->DT_ALT >= DT_INI() && r->DT_ALT <= DT_FIN(),
              QStringLiteral("(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração deve estar "
                             "no intervalo de: %1 a %2!"),
              DataCurta(DT_INI()), DataCurta(DT_FIN()));
        if (AddLinha(Reg("0175")             //
                     + LFillDate(r->DT_ALT)  // DT_ALT
                     + LFill(r->NR_CAMPO, 2) // NR_CAMPO
                     + LFill(r->CONT_ANT)))  // CONT_ANT
            ++n;
    }
    // This writer runs once per participant, so the counter adds up over the calls: two changes
    // for the first and one for the second give 3.
    Soma(Registro0175Count, n);
}

void TBloco_0::WriteRegistro0190(TRegistro0001* ARegistro0001) {
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0190)
        if (AddLinha(Reg("0190")         //
                     + LFill(r->UNID)    // UNID
                     + LFill(r->DESCR))) // DESCR
            ++n;
    Soma(Registro0190Count, n);
}

void TBloco_0::WriteRegistro0200(TRegistro0001* ARegistro0001) {
    AddGancho(OnBeforeWriteRegistro0200);
    // Depends only on the period, so it is settled once for all items and their lines have the
    // same number of fields.
    const bool comCEST = DesdeData(2017, 1, 1);
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0200) {
        // The padded code is stored back in the record, so the caller finds "07" there after
        // writing "7". An empty code is skipped and stays an empty field instead of turning into
        // zeros.
        if (!r->COD_GEN.isEmpty()) {
            r->COD_GEN = sped::funStrZero(r->COD_GEN, 2);
            Check(funChecaGENERO(r->COD_GEN),
                  QStringLiteral("(0-0200) O código do gênero \"%1\" digitado é inválido! Produto %2 %3"), r->COD_GEN,
                  r->COD_BARRA, r->DESCR_ITEM);
        }
        QString linha = Reg("0200")                          //
                        + LFill(r->COD_ITEM)                 // COD_ITEM
                        + LFill(r->DESCR_ITEM)               // DESCR_ITEM
                        + LFill(r->COD_BARRA)                // COD_BARRA
                        + LFill(r->COD_ANT_ITEM)             // COD_ANT_ITEM
                        + LFill(r->UNID_INV)                 // UNID_INV
                        + LFill(TipoItemToStr(r->TIPO_ITEM)) // TIPO_ITEM
                        + LFill(r->COD_NCM)                  // COD_NCM
                        + LFill(r->EX_IPI)                   // EX_IPI
                        + LFill(r->COD_GEN)                  // COD_GEN
                        + LFill(r->COD_LST)                  // COD_LST
                        + VLFill(r->ALIQ_ICMS);              // ALIQ_ICMS (optional)
        // CEST is the last field, so it can simply be appended: an item line has 12 fields before
        // 2017, counting the register code, and 13 from then on.
        if (comCEST)
            linha += LFill(r->CEST); // CEST (periods from 2017)
        if (AddLinha(linha, OnWriteRegistro0200))
            ++n;
        // An item's children follow its line at once, in register order, because their lines do
        // not repeat COD_ITEM.
        WriteRegistro0205(r.get());
        WriteRegistro0206(r.get());
        WriteRegistro0210(r.get());
        WriteRegistro0220(r.get());
        WriteRegistro0221(r.get());
    }
    AddGancho(OnAfterWriteRegistro0200);
    Soma(Registro0200Count, n);
}

void TBloco_0::WriteRegistro0205(TRegistro0200* ARegistro0200) {
    int n = 0;
    // DT_INI and DT_FIN are the record's own fields here, not the period of the file, and they are
    // not checked against it.
    for (const auto& r : ARegistro0200->Registro0205)
        if (AddLinha(Reg("0205")                //
                     + LFill(r->DESCR_ANT_ITEM) // DESCR_ANT_ITEM
                     + LFillDate(r->DT_INI)     // DT_INI
                     + LFillDate(r->DT_FIN)     // DT_FIN
                     + LFill(r->COD_ANT_ITEM))) // COD_ANT_ITEM
            ++n;
    Soma(Registro0205Count, n);
}

void TBloco_0::WriteRegistro0206(TRegistro0200* ARegistro0200) {
    // The two hooks stand outside the loop but inside a method called per item, so they are added
    // once for each 0200, even for an item without a 0206. Those of 0200 are added once for the
    // whole list.
    AddGancho(OnBeforeWriteRegistro0206);
    int n = 0;
    for (const auto& r : ARegistro0200->Registro0206)
        if (AddLinha(Reg("0206")               //
                         + LFill(r->COD_COMB), // COD_COMB
                     OnWriteRegistro0206))
            ++n;
    AddGancho(OnAfterWriteRegistro0206);
    Soma(Registro0206Count, n);
}

void TBloco_0::WriteRegistro0210(TRegistro0200* ARegistro0200) {
    int n = 0;
    // The second argument of DFill is the number of decimals: six for the quantity, four for the
    // loss.
    for (const auto& r : ARegistro0200->Registro0210)
        if (AddLinha(Reg("0210")               //
                     + LFill(r->COD_ITEM_COMP) // COD_ITEM_COMP
                     + DFill(r->QTD_COMP, 6)   // QTD_COMP
                     + DFill(r->PERDA, 4)))    // PERDA
            ++n;
    Soma(Registro0210Count, n);
}

void TBloco_0::WriteRegistro0220(TRegistro0200* ARegistro0200) {
    // The layout decides the width of the line: three fields counting the register code, or four
    // with COD_BARRA. As it is the same for the whole file, it is asked once before the loop.
    const bool comBarra = DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao115);
    int n = 0;
    for (const auto& r : ARegistro0200->Registro0220) {
        QString linha = Reg("0220")              //
                        + LFill(r->UNID_CONV)    // UNID_CONV
                        + DFill(r->FAT_CONV, 6); // FAT_CONV
        if (comBarra)
            linha += LFill(r->COD_BARRA); // COD_BARRA (from layout 016)
        if (AddLinha(linha))
            ++n;
    }
    Soma(Registro0220Count, n);
}

void TBloco_0::WriteRegistro0221(TRegistro0200* ARegistro0200) {
    // Returning before anything is counted leaves the counter at zero, so records supplied for an
    // older layout appear neither in the block nor in its totals.
    if (!DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao116))
        return; // from layout 017
    int n = 0;
    for (const auto& r : ARegistro0200->Registro0221)
        if (AddLinha(Reg("0221")                   //
                     + LFill(r->COD_ITEM_ATOMICO)  // COD_ITEM_ATOMICO
                     + DFill(r->QTDE_CONTIDA, 6))) // QTDE_CONTIDA
            ++n;
    Soma(Registro0221Count, n);
}

void TBloco_0::WriteRegistro0300(TRegistro0001* ARegistro0001) {
    // Periods before July 2010 drop the assets and, since 0305 is written only from the loop
    // below, their cost centre data as well.
    if (!DesdeData(2010, 7, 1))
        return;
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0300) {
        if (AddLinha(Reg("0300")               //
                     + LFill(r->COD_IND_BEM)   // COD_IND_BEM
                     + LFill(r->IDENT_MERC, 1) // IDENT_MERC
                     + LFill(r->DESCR_ITEM)    // DESCR_ITEM
                     + LFill(r->COD_PRNC)      // COD_PRNC
                     + LFill(r->COD_CTA)       // COD_CTA
                     + DFill(r->NR_PARC, 0)))  // NR_PARC
            ++n;
        // 0305 must come directly after its asset, as its line carries no asset code.
        WriteRegistro0305(r.get());
    }
    Soma(Registro0300Count, n);
}

void TBloco_0::WriteRegistro0305(TRegistro0300* ARegistro0300) {
    const TRegistro0305& r = ARegistro0300->Registro0305;
    // Each 0300 holds one 0305 as a member, so there is no empty list to say that it is absent;
    // empty fields say it instead. COD_CCUS "10" with an empty FUNC gives no line and no count,
    // even if VIDA_UTIL is set.
    if (r.COD_CCUS.isEmpty() || r.FUNC.isEmpty())
        return;
    if (AddLinha(Reg("0305")               //
                 + LFill(r.COD_CCUS)       // COD_CCUS
                 + LFill(r.FUNC)           // FUNC
                 + DFill(r.VIDA_UTIL, 0))) // VIDA_UTIL
        Soma(Registro0305Count, 1);
}

void TBloco_0::WriteRegistro0400(TRegistro0001* ARegistro0001) {
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0400)
        if (AddLinha(Reg("0400")             //
                     + LFill(r->COD_NAT)     // COD_NAT
                     + LFill(r->DESCR_NAT))) // DESCR_NAT
            ++n;
    Soma(Registro0400Count, n);
}

void TBloco_0::WriteRegistro0450(TRegistro0001* ARegistro0001) {
    int n = 0;
    // Lines leave in list order, the same order in which LocalizaRegistro counts its positions.
    for (const auto& r : ARegistro0001->Registro0450)
        if (AddLinha(Reg("0450")         //
                     + LFill(r->COD_INF) // COD_INF
                     + LFill(r->TXT)))   // TXT
            ++n;
    Soma(Registro0450Count, n);
}

void TBloco_0::WriteRegistro0460(TRegistro0001* ARegistro0001) {
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0460)
        if (AddLinha(Reg("0460")         //
                     + LFill(r->COD_OBS) // COD_OBS
                     + LFill(r->TXT)))   // TXT
            ++n;
    Soma(Registro0460Count, n);
}

void TBloco_0::WriteRegistro0500(TRegistro0001* ARegistro0001) {
    // The test stands ahead of the first hook, so for a period before July 2010 the hooks of 0500
    // are not added either.
    if (!DesdeData(2010, 7, 1))
        return;
    AddGancho(OnBeforeWriteRegistro0500);
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0500) {
        Check(!r->COD_NAT_CC.isEmpty() && QStringLiteral("01,02,03,04,05,09,10,99").contains(r->COD_NAT_CC),
              QStringLiteral("(0-0500) O código da natureza da conta/grupo de contas \"%1\" digitado é inválido!"),
              r->COD_NAT_CC);
        // The comparison is exact, so a lower-case "s" or "a" is reported too.
        Check(r->IND_CTA == QLatin1String("S") || r->IND_CTA == QLatin1String("A"),
              QStringLiteral("(0-0500) O indicador \"%1\" do tipo de conta, deve ser informado  S ou A!"), r->IND_CTA);
        if (AddLinha(Reg("0500")                   //
                         + LFillDate(r->DT_ALT)    // DT_ALT
                         + LFill(r->COD_NAT_CC, 2) // COD_NAT_CC
                         + LFill(r->IND_CTA, 1)    // IND_CTA
                         + LFill(r->NIVEL)         // NIVEL
                         + LFill(r->COD_CTA)       // COD_CTA
                         + LFill(r->NOME_CTA),     // NOME_CTA
                     OnWriteRegistro0500))
            ++n;
    }
    AddGancho(OnAfterWriteRegistro0500);
    Soma(Registro0500Count, n);
}

void TBloco_0::WriteRegistro0600(TRegistro0001* ARegistro0001) {
    // Unlike 0300 and 0500, this table has no starting date, and its hooks are added even when the
    // list is empty.
    AddGancho(OnBeforeWriteRegistro0600);
    int n = 0;
    for (const auto& r : ARegistro0001->Registro0600)
        if (AddLinha(Reg("0600")                //
                         + LFillDate(r->DT_ALT) // DT_ALT
                         + LFill(r->COD_CCUS)   // COD_CCUS
                         + LFill(r->CCUS),      // CCUS
                     OnWriteRegistro0600))
            ++n;
    AddGancho(OnAfterWriteRegistro0600);
    Soma(Registro0600Count, n);
}

// Call it after the block's other lines: the closer states how many lines the block has, so a line
// added later would not be counted. The hooks are added even when the register itself has been
// freed.
void TBloco_0::WriteRegistro0990() {
    AddGancho(OnBeforeWriteRegistro0990);
    if (FRegistro0990)
        AddEncerramento("0990", OnWriteRegistro0990);
    AddGancho(OnAfterWriteRegistro0990);
}

} // namespace efd
