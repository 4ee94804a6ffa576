/*
 * Drives the generation of one file: it creates the ten blocks, points them at block 0 and writes
 * them as a chain. A block writer returns at once when its block is already written, and otherwise
 * first calls the writer of the block before it, so asking for a late block pulls in the earlier
 * ones. Each block goes through the same steps: opener with its tree, entries for the 9900 list,
 * closer. Block 9 ends the file because its totals depend on what the other blocks entered.
 */
#include "spedpiscofins.h"

#include "platform/datetime.h"
#include "platform/programfolder.h"

namespace contrib {

using sped::TIndMov;

namespace {

// Reads the opener without a null test, so the block's registers must exist when this is called.
template <typename B> bool ComDados(const B& ABloco) {
    return ABloco.Abertura()->IND_MOV == TIndMov::imComDados;
}

} // namespace

TSPEDPisCofins::TSPEDPisCofins() : TComponenteSPED({.ChecaDataAtual = true, .MotorComGancho = false}) {
    FBloco_0 = std::make_unique<TBloco_0>();
    FBloco_A = std::make_unique<TBloco_A>();
    FBloco_C = std::make_unique<TBloco_C>();
    FBloco_D = std::make_unique<TBloco_D>();
    FBloco_F = std::make_unique<TBloco_F>();
    FBloco_I = std::make_unique<TBloco_I>();
    FBloco_M = std::make_unique<TBloco_M>();
    FBloco_P = std::make_unique<TBloco_P>();
    FBloco_1 = std::make_unique<TBloco_1>();
    FBloco_9 = std::make_unique<TBloco_9>();
    // Has to follow the creation of the blocks, since it writes into their openers.
    IniciaDados();
    for (TBlocoContrib* b : std::initializer_list<TBlocoContrib*>{FBloco_A.get(), FBloco_C.get(), FBloco_D.get(),
                                                                  FBloco_F.get(), FBloco_I.get(), FBloco_M.get(),
                                                                  FBloco_P.get(), FBloco_1.get(), FBloco_9.get()})
        b->SetBloco_0(FBloco_0.get());

    SetPath(platform::ProgramFolder());
    SetDelimitador(QStringLiteral("|"));
    // A "|" inside a value is dropped so that it never splits a field.
    SetReplaceDelimitador(true);
    SetCurMascara(QStringLiteral("#0.00"));
    SetTrimString(true);
    FEventsBloco_C = std::make_unique<TEventsBloco_C>(this);
}

TSPEDPisCofins::~TSPEDPisCofins() = default;

// The pointers are only lent; the unique_ptr members keep ownership.
QList<sped::TBlocoSPED*> TSPEDPisCofins::Blocos() const {
    return {FBloco_0.get(), FBloco_A.get(), FBloco_C.get(), FBloco_D.get(), FBloco_F.get(),
            FBloco_I.get(), FBloco_M.get(), FBloco_P.get(), FBloco_1.get(), FBloco_9.get()};
}

void TSPEDPisCofins::Falha(const QString& AMensagem) const {
    throw sped::ESPEDException(AMensagem);
}

void TSPEDPisCofins::SetDT_INI(platform::TDateTime AValue) {
    TComponenteSPED::SetDT_INI(AValue);
    FBloco_0->Registro0000()->DT_INI = AValue;
}

void TSPEDPisCofins::SetDT_FIN(platform::TDateTime AValue) {
    TComponenteSPED::SetDT_FIN(AValue);
    FBloco_0->Registro0000()->DT_FIN = AValue;
}

// Blocks 0 and 9 are left out. A block still marked this way is written by the chain as an empty
// one.
void TSPEDPisCofins::IniciaDados() {
    for (TOpenBlocos* a : {FBloco_A->Abertura(), FBloco_C->Abertura(), FBloco_D->Abertura(), FBloco_F->Abertura(),
                           FBloco_I->Abertura(), FBloco_M->Abertura(), FBloco_P->Abertura(), FBloco_1->Abertura()})
        a->IND_MOV = TIndMov::imSemDados;
}

void TSPEDPisCofins::LimpaRegistros() {
    for (sped::TBlocoSPED* b : std::initializer_list<sped::TBlocoSPED*>{
             FBloco_0.get(), FBloco_1.get(), FBloco_9.get(), FBloco_A.get(), FBloco_C.get(), FBloco_D.get(),
             FBloco_F.get(), FBloco_I.get(), FBloco_M.get(), FBloco_P.get()})
        b->LimpaRegistros();
    // Clearing a block replaces its opener, so the flags can only be set after the loop; set
    // earlier, they would be lost with the old openers.
    IniciaDados();
    // The fresh 0000 keeps the component's period, so a second file has it too.
    FBloco_0->Registro0000()->DT_INI = DT_INI();
    FBloco_0->Registro0000()->DT_FIN = DT_FIN();
}

// --- the file ---

void TSPEDPisCofins::IniciaGeracao() {
    IniciaArquivo();
}

void TSPEDPisCofins::SaveFileTXT() {
    GravaArquivo([this] {
        IniciaGeracao();
        WriteBloco_0();
        // A and C are called even when empty. The False passed then does not leave them open,
        // because EscreveBlocoParcial closes a block without data anyway.
        WriteBloco_A(ComDados(*FBloco_A));
        WriteBloco_C(ComDados(*FBloco_C));
        if (ComDados(*FBloco_D))
            WriteBloco_D();
        if (ComDados(*FBloco_F))
            WriteBloco_F();
        // Block I is in every file of a period from July 2013 on, empty or not.
        WriteBloco_I();
        if (ComDados(*FBloco_M))
            WriteBloco_M();
        if (ComDados(*FBloco_P))
            WriteBloco_P();
        if (ComDados(*FBloco_1))
            WriteBloco_1();
        WriteBloco_9();
    });
}

// The opener's writer goes through the whole tree and fills the counters, so the entries are taken
// after it; taken before, they would miss the block's records. The letter gives the codes of
// opener and closer: "D" becomes "D001" and "D990".
template <typename B>
void TSPEDPisCofins::EscreveBloco(B* ABloco, const char* ALetra, void (B::*AAbertura)(), void (B::*AEncerramento)()) {
    const QString letra = QString::fromLatin1(ALetra);
    (ABloco->*AAbertura)();
    EntradasAbertura(*ABloco, letra + QStringLiteral("001"));
    Entrada(letra + QStringLiteral("990"), 1);
    (ABloco->*AEncerramento)();
    FechaEscrita(ABloco);
}

template <typename B>
void TSPEDPisCofins::EscreveBlocoParcial(B* ABloco, const char* ALetra, bool AFecha, void (B::*AAbertura)(),
                                         void (B::*AEncerramento)()) {
    const QString letra = QString::fromLatin1(ALetra);
    (ABloco->*AAbertura)();
    // Nothing can follow in a block without data, so the caller's wish to keep it open is
    // overruled: WriteBloco_A(false) on an empty block A still writes opener, entries and closer
    // in one call.
    if (!ComDados(*ABloco))
        AFecha = true;
    if (AFecha) {
        // Listed once, with the final counts, when the block closes.
        EntradasAbertura(*ABloco, letra + QStringLiteral("001"));
        Entrada(letra + QStringLiteral("990"), 1);
        (ABloco->*AEncerramento)();
    }
    FechaEscrita(ABloco, AFecha);
}

void TSPEDPisCofins::WriteBloco_0() {
    if (FBloco_0->Gravado())
        return;
    // The chain ends here, so a direct call to any block writer that reaches an unwritten block 0
    // raises this unless IniciaGeracao ran first.
    if (!Iniciado())
        throw sped::ESPEDException(QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    // 0000 stands ahead of the block's opener and outside EscreveBloco, so its entry and its line
    // are made here.
    Entrada(QStringLiteral("0000"), 1);
    FBloco_0->WriteRegistro0000();
    EscreveBloco(FBloco_0.get(), "0", &TBloco_0::WriteRegistro0001, &TBloco_0::WriteRegistro0990);
}

void TSPEDPisCofins::WriteBloco_A(bool FechaBloco) {
    if (FBloco_A->Gravado())
        return;
    if (!FBloco_0->Gravado())
        WriteBloco_0();
    EscreveBlocoParcial(FBloco_A.get(), "A", FechaBloco, &TBloco_A::WriteRegistroA001, &TBloco_A::WriteRegistroA990);
}

void TSPEDPisCofins::WriteBloco_C(bool FechaBloco) {
    if (FBloco_C->Gravado())
        return;
    // Also closes a block A that an earlier call with False left open, before the first line of C.
    if (!FBloco_A->Gravado())
        WriteBloco_A(true);
    EscreveBlocoParcial(FBloco_C.get(), "C", FechaBloco, &TBloco_C::WriteRegistroC001, &TBloco_C::WriteRegistroC990);
}

void TSPEDPisCofins::WriteBloco_D() {
    if (FBloco_D->Gravado())
        return;
    if (!FBloco_C->Gravado())
        WriteBloco_C(true);
    EscreveBloco(FBloco_D.get(), "D", &TBloco_D::WriteRegistroD001, &TBloco_D::WriteRegistroD990);
}

void TSPEDPisCofins::WriteBloco_F() {
    if (FBloco_F->Gravado())
        return;
    if (!FBloco_D->Gravado())
        WriteBloco_D();
    EscreveBloco(FBloco_F.get(), "F", &TBloco_F::WriteRegistroF001, &TBloco_F::WriteRegistroF990);
}

// No other block writer calls this one, so a caller writing block by block has to call it between
// F and M. A period starting on 2013-07-01 gets the block; one starting on 2013-06-30 returns
// without a line.
void TSPEDPisCofins::WriteBloco_I() {
    // Block I exists from July 2013 on, and stands outside the chain.
    if (DT_INI() < platform::EncodeDate(2013, 7, 1) || FBloco_I->Gravado())
        return;
    if (!FBloco_F->Gravado())
        WriteBloco_F();
    EscreveBloco(FBloco_I.get(), "I", &TBloco_I::WriteRegistroI001, &TBloco_I::WriteRegistroI990);
}

void TSPEDPisCofins::WriteBloco_M() {
    if (FBloco_M->Gravado())
        return;
    if (!FBloco_F->Gravado())
        WriteBloco_F();
    EscreveBloco(FBloco_M.get(), "M", &TBloco_M::WriteRegistroM001, &TBloco_M::WriteRegistroM990);
}

void TSPEDPisCofins::WriteBloco_P() {
    if (FBloco_P->Gravado())
        return;
    // The chain runs before the 0145 test because the counter is filled while block 0 is written;
    // tested first, it could still be 0 although 0145 records are waiting.
    if (!FBloco_M->Gravado())
        WriteBloco_M();
    // Block P with data needs the establishments' regime (0145) in block 0.
    if (ComDados(*FBloco_P) && FBloco_0->Registro0145Count == 0)
        throw sped::ESPEDException(
            QStringLiteral("O bloco P possui registros, mas nenhum registro 0145 foi gerado no bloco 0."));
    EscreveBloco(FBloco_P.get(), "P", &TBloco_P::WriteRegistroP001, &TBloco_P::WriteRegistroP990);
}

void TSPEDPisCofins::WriteBloco_1() {
    if (FBloco_1->Gravado())
        return;
    if (!FBloco_P->Gravado())
        WriteBloco_P();
    EscreveBloco(FBloco_1.get(), "1", &TBloco_1::WriteRegistro1001, &TBloco_1::WriteRegistro1990);
}

void TSPEDPisCofins::WriteBloco_9() {
    if (FBloco_9->Gravado())
        return;
    if (!FBloco_1->Gravado())
        WriteBloco_1();
    Entrada(QStringLiteral("9001"), 1);
    FBloco_9->WriteRegistro9001();
    // The 9900 lines are written from the list of entries, so the control entries must be in it
    // before WriteRegistro9900.
    EntradasControle();
    FBloco_9->WriteRegistro9900();
    FBloco_9->WriteRegistro9990();
    // The total goes into 9999, so it is taken after the 9990 line and before 9999 is written.
    TotalizaLinhas();
    FBloco_9->WriteRegistro9999();
    FechaEscrita(FBloco_9.get());
    // The file is complete: it replaces the final one.
    ConcluiArquivo();
}

} // namespace contrib
