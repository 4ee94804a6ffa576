/*
 * Builds the component and drives the generation of the file block by block. A WriteBloco_ method
 * returns at once if its block is written, makes sure the block before it is written, then adds
 * its own lines and calls FechaEscrita. Calling a late block therefore pulls in the earlier ones,
 * down to WriteBloco_0, which demands a started generation. Beside the lines, the wrappers record
 * how many lines each register type has, and block 9 is built from those entries at the end.
 * Blocks B, G and K depend on the start date, and block C can be closed in a later call than the
 * one that opened it.
 */
#include "spedfiscal.h"

#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/programfolder.h"

namespace efd {

namespace {

const QString& CampoVazio() {
    static const QString msg = QStringLiteral("Campo não pode ser vazio!");
    return msg;
}

} // namespace

// The order inside matters: blocks first, then the links between them, then the settings, which
// are spread to the blocks.
TSPEDFiscal::TSPEDFiscal() : TComponenteSPED({.ChecaDataAtual = false, .MotorComGancho = true}) {
    FBloco_0 = std::make_unique<TBloco_0>();
    FBloco_1 = std::make_unique<TBloco_1>();
    FBloco_B = std::make_unique<TBloco_B>();
    // Unlike the other blocks it takes the component, because its hooks are not copied onto the
    // block object.
    FBloco_C = std::make_unique<TBloco_C>(this);
    FBloco_D = std::make_unique<TBloco_D>();
    FBloco_E = std::make_unique<TBloco_E>();
    FBloco_G = std::make_unique<TBloco_G>();
    FBloco_H = std::make_unique<TBloco_H>();
    FBloco_K = std::make_unique<TBloco_K>();
    FBloco_9 = std::make_unique<TBloco_9>();
    // With a null link, CodVer would answer vlVersao100 whatever the 0000 register says.
    for (TBlocoEFD* b :
         std::initializer_list<TBlocoEFD*>{FBloco_1.get(), FBloco_B.get(), FBloco_C.get(), FBloco_D.get(),
                                           FBloco_E.get(), FBloco_G.get(), FBloco_H.get(), FBloco_K.get()})
        b->SetBloco_0(FBloco_0.get());
    FBloco_9->SetBloco_0(FBloco_0.get());

    SetPath(platform::ProgramFolder());
    SetDelimitador(QStringLiteral("|"));
    // A "|" inside a value is dropped so that it never splits a field.
    SetReplaceDelimitador(true);
    SetCurMascara(QStringLiteral("#0.00"));
    SetTrimString(true);

    FEventsBloco_0 = std::make_unique<TEventsBloco_0>(this);
    FEventsBloco_B = std::make_unique<TEventsBloco_B>(this);
    FEventsBloco_C = std::make_unique<TEventsBloco_C>(this);
    FChecksBloco_C = std::make_unique<TChecksBloco_C>(this);
    FEventsBloco_D = std::make_unique<TEventsBloco_D>(this);
    FEventsBloco_E = std::make_unique<TEventsBloco_E>(this);
}

TSPEDFiscal::~TSPEDFiscal() = default;

// Blocks in file order.
QList<sped::TBlocoSPED*> TSPEDFiscal::Blocos() const {
    return {FBloco_0.get(), FBloco_B.get(), FBloco_C.get(), FBloco_D.get(), FBloco_E.get(),
            FBloco_G.get(), FBloco_H.get(), FBloco_K.get(), FBloco_1.get(), FBloco_9.get()};
}

// Lets the shared base report its errors as this component's exception type. It must throw, since
// the header declares it noreturn.
void TSPEDFiscal::Falha(const QString& AMensagem) const {
    throw ESPEDFiscalException(AMensagem);
}

// --- settings ---

void TSPEDFiscal::SetPath(const QString& AValue) {
    if (AValue.isEmpty())
        throw ESPEDFiscalException(CampoVazio());
    // "/dados" is stored as "/dados/", while "/dados/" is kept as it is.
    GuardaPath(AValue.endsWith(QLatin1Char('/')) ? AValue : AValue + QLatin1Char('/'));
}

void TSPEDFiscal::SetDelimitador(const QString& AValue) {
    if (AValue.isEmpty())
        throw ESPEDFiscalException(CampoVazio());
    TComponenteSPED::SetDelimitador(AValue);
}

void TSPEDFiscal::SetCurMascara(const QString& AValue) {
    if (AValue.isEmpty())
        throw ESPEDFiscalException(QStringLiteral("Campo não pode ser vazio! Para deixar sem mascara digite #"));
    TComponenteSPED::SetCurMascara(AValue);
}

void TSPEDFiscal::SetDT_INI(platform::TDateTime AValue) {
    TComponenteSPED::SetDT_INI(AValue);
    // The date is kept twice: in the component, whose DT_INI() decides on blocks B, G and K, and
    // in the 0000 register.
    FBloco_0->Registro0000()->DT_INI = AValue;
}

void TSPEDFiscal::SetDT_FIN(platform::TDateTime AValue) {
    TComponenteSPED::SetDT_FIN(AValue);
    FBloco_0->Registro0000()->DT_FIN = AValue;
}

// --- generation ---

void TSPEDFiscal::IniciaGeracao() {
    IniciaArquivo();
}

void TSPEDFiscal::SaveFileTXT() {
    // The Gravado tests make the explicit sequence harmless to repeat: each call finds its
    // predecessor already written and adds only its own block.
    GravaArquivo([this] {
        IniciaGeracao();
        WriteBloco_0();
        WriteBloco_B();
        WriteBloco_C(true);
        WriteBloco_D();
        WriteBloco_E();
        WriteBloco_G();
        WriteBloco_H();
        WriteBloco_K();
        WriteBloco_1();
        WriteBloco_9();
    });
}

void TSPEDFiscal::CancelaGeracao() {
    Encerra(true);
}

void TSPEDFiscal::LimpaRegistros() {
    // Block 9 frees its registers and creates new ones, so pointers taken from it before this call
    // are no longer valid.
    for (TBlocoEFD* b : std::initializer_list<TBlocoEFD*>{
             FBloco_0.get(), FBloco_1.get(), FBloco_B.get(), FBloco_C.get(), FBloco_D.get(), FBloco_E.get(),
             FBloco_G.get(), FBloco_H.get(), FBloco_K.get(), FBloco_9.get()})
        b->LimpaRegistros();
}

// --- block 0 ---

void TSPEDFiscal::WriteRegistro0000() {
    Entrada(QStringLiteral("0000"), 1);
    FBloco_0->WriteRegistro0000();
}

void TSPEDFiscal::WriteRegistro0001() {
    // The writer goes first because the counters of the registers below 0001 grow while those are
    // written; entries taken earlier would miss them.
    FBloco_0->WriteRegistro0001();
    EntradasAbertura(*FBloco_0, QStringLiteral("0001"));
}

void TSPEDFiscal::WriteRegistro0990() {
    Entrada(QStringLiteral("0990"), 1);
    FBloco_0->WriteRegistro0990();
}

void TSPEDFiscal::WriteBloco_0() {
    if (FBloco_0->Gravado())
        return;
    // The other blocks have no such test of their own. WriteBloco_H called first, for example,
    // goes back through G, E, D, C and B and raises here.
    if (!Iniciado())
        throw ESPEDFiscalException(QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    WriteRegistro0000();
    WriteRegistro0001();
    WriteRegistro0990();
    FechaEscrita(FBloco_0.get());
}

// --- blocks B, D, E, G, H, K and 1 ---

template <typename B> void TSPEDFiscal::WriteAberturaEncerramento(B* ABloco, const char* ALetra) {
    // The letter only builds the codes for the entries ("D" gives "D001" and "D990"); the writers
    // are chosen at compile time from the block's type. The last branch is meant for block 1, so
    // another block type needs its own branch in both chains.
    const QString letra = QString::fromLatin1(ALetra);
    // X001 and the registers below it.
    if constexpr (std::is_same_v<B, TBloco_B>)
        ABloco->WriteRegistroB001();
    else if constexpr (std::is_same_v<B, TBloco_D>)
        ABloco->WriteRegistroD001();
    else if constexpr (std::is_same_v<B, TBloco_E>)
        ABloco->WriteRegistroE001();
    else if constexpr (std::is_same_v<B, TBloco_G>)
        ABloco->WriteRegistroG001();
    else if constexpr (std::is_same_v<B, TBloco_H>)
        ABloco->WriteRegistroH001();
    else if constexpr (std::is_same_v<B, TBloco_K>)
        ABloco->WriteRegistroK001();
    else
        ABloco->WriteRegistro1001();
    // Comes after the opener's writer for the same reason as in block 0: the lower registers'
    // counts must be final.
    EntradasAbertura(*ABloco, letra + QStringLiteral("001"));
    // X990.
    Entrada(letra + QStringLiteral("990"), 1);
    if constexpr (std::is_same_v<B, TBloco_B>)
        ABloco->WriteRegistroB990();
    else if constexpr (std::is_same_v<B, TBloco_D>)
        ABloco->WriteRegistroD990();
    else if constexpr (std::is_same_v<B, TBloco_E>)
        ABloco->WriteRegistroE990();
    else if constexpr (std::is_same_v<B, TBloco_G>)
        ABloco->WriteRegistroG990();
    else if constexpr (std::is_same_v<B, TBloco_H>)
        ABloco->WriteRegistroH990();
    else if constexpr (std::is_same_v<B, TBloco_K>)
        ABloco->WriteRegistroK990();
    else
        ABloco->WriteRegistro1990();
}

void TSPEDFiscal::WriteBloco_B() {
    if (FBloco_B->Gravado())
        return;
    if (!FBloco_0->Gravado())
        WriteBloco_0();
    // The period's start date decides, not the layout version: a start on 31 December 2018 leaves
    // the block without lines, one on 1 January 2019 writes it. FechaEscrita runs in both cases.
    if (DT_INI() >= platform::EncodeDate(2019, 1, 1))
        WriteAberturaEncerramento(FBloco_B.get(), "B");
    FechaEscrita(FBloco_B.get());
}

void TSPEDFiscal::WriteRegistroC001(bool& FechaBloco) {
    FBloco_C->WriteRegistroC001();
    // Overrides the caller through the reference: WriteBloco_C(false) with an empty block still
    // writes C990 in the same call, as no later data is expected.
    if (FBloco_C->RegistroC001()->IND_MOV == TIndMov::imSemDados)
        FechaBloco = true;
}

void TSPEDFiscal::WriteRegistroC990() {
    // Recorded at closing rather than after C001, because a block left open may still gain lines
    // that these counts must include.
    EntradasAbertura(*FBloco_C, QStringLiteral("C001"));
    Entrada(QStringLiteral("C990"), 1);
    FBloco_C->WriteRegistroC990();
}

void TSPEDFiscal::WriteBloco_C(bool FechaBloco) {
    if (FBloco_C->Gravado())
        return;
    if (!FBloco_B->Gravado())
        WriteBloco_B();
    WriteRegistroC001(FechaBloco);
    if (FechaBloco)
        WriteRegistroC990();
    FechaEscrita(FBloco_C.get(), FechaBloco);
}

void TSPEDFiscal::WriteBloco_D() {
    if (FBloco_D->Gravado())
        return;
    // Block C may have been left open by a call with false; true closes it before any line of D is
    // written.
    if (!FBloco_C->Gravado())
        WriteBloco_C(true);
    WriteAberturaEncerramento(FBloco_D.get(), "D");
    FechaEscrita(FBloco_D.get());
}

void TSPEDFiscal::WriteBloco_E() {
    if (FBloco_E->Gravado())
        return;
    if (!FBloco_D->Gravado())
        WriteBloco_D();
    WriteAberturaEncerramento(FBloco_E.get(), "E");
    FechaEscrita(FBloco_E.get());
}

void TSPEDFiscal::WriteBloco_G() {
    if (FBloco_G->Gravado())
        return;
    if (!FBloco_E->Gravado())
        WriteBloco_E();
    // Same date rule as block B, here from 1 January 2011.
    if (DT_INI() >= platform::EncodeDate(2011, 1, 1))
        WriteAberturaEncerramento(FBloco_G.get(), "G");
    FechaEscrita(FBloco_G.get());
}

void TSPEDFiscal::WriteBloco_H() {
    if (FBloco_H->Gravado())
        return;
    if (!FBloco_G->Gravado())
        WriteBloco_G();
    WriteAberturaEncerramento(FBloco_H.get(), "H");
    FechaEscrita(FBloco_H.get());
}

void TSPEDFiscal::WriteBloco_K() {
    if (FBloco_K->Gravado())
        return;
    if (!FBloco_H->Gravado())
        WriteBloco_H();
    // Same date rule again, from 1 January 2016.
    if (DT_INI() >= platform::EncodeDate(2016, 1, 1))
        WriteAberturaEncerramento(FBloco_K.get(), "K");
    FechaEscrita(FBloco_K.get());
}

void TSPEDFiscal::WriteBloco_1() {
    if (FBloco_1->Gravado())
        return;
    if (!FBloco_K->Gravado())
        WriteBloco_K();
    WriteAberturaEncerramento(FBloco_1.get(), "1");
    FechaEscrita(FBloco_1.get());
}

// --- block 9 ---

void TSPEDFiscal::WriteRegistro9001() {
    Entrada(QStringLiteral("9001"), 1);
    FBloco_9->WriteRegistro9001();
}

void TSPEDFiscal::WriteRegistro9900() {
    // The list must be complete before the writer runs, since it writes one line per entry and
    // adds their number to the block's count. With 30 entries the count goes from 1 to 33: 30
    // lines plus 9990 and 9999.
    EntradasControle();
    FBloco_9->WriteRegistro9900();
}

void TSPEDFiscal::WriteRegistro9990() {
    FBloco_9->WriteRegistro9990();
}

void TSPEDFiscal::WriteRegistro9999() {
    // The total must be set before the writer, which prints QTD_LIN as it stands. Block 9's own
    // count already includes the 9999 line by now.
    TotalizaLinhas();
    FBloco_9->WriteRegistro9999();
}

void TSPEDFiscal::WriteBloco_9() {
    if (FBloco_9->Gravado())
        return;
    // The control totals cover the whole file, so block 9 can only start once block 1, and through
    // it every earlier block, is written.
    if (!FBloco_1->Gravado())
        WriteBloco_1();
    WriteRegistro9001();
    WriteRegistro9900();
    WriteRegistro9990();
    WriteRegistro9999();
    FechaEscrita(FBloco_9.get());
    // The file is complete: it takes its final name.
    ConcluiArquivo();
}

} // namespace efd
