/*
 * Manages the life cycle of block C and writes its opening and closing records. The constructor
 * creates an empty tree with all counters at zero; once it is filled, WriteRegistroC001 emits the
 * opening line at most once per tree and passes the root to ten group writers in ascending
 * register order. RegistrosBloco9 then reports the counters per type, so its numbers are complete
 * only after the writing is done. Hooks are reached through the owner and the profile through
 * block 0, and a missing owner or block 0 is tolerated.
 */
#include "bloco_c.h"

#include "bloco_c_campos.h"
#include "spedfiscal.h"

#include "bloco_0.h"

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistroC001::TRegistroC001() {
    // A new root declares no data. Unless IND_MOV is set to imComDados before writing,
    // WriteRegistroC001 emits the opening line and nothing below it.
    IND_MOV = TIndMov::imSemDados;
}

// The owner is stored as a plain pointer and may be null, in which case the hook getters return
// null and VetaRegistroC100 asks nobody.
TBloco_C::TBloco_C(TSPEDFiscal* AOwner) : FOwner(AOwner) {
    CriaRegistros();
}

TBloco_C::~TBloco_C() {
    // With the owner cleared first, EventsBloco_C and ChecksBloco_C answer null while the
    // registers are being destroyed.
    FOwner = nullptr;
    LiberaRegistros();
}

void TBloco_C::ZeraContadores() {
    // The list holds addresses, so the loop clears the members themselves and not copies of them.
    // A new counter has to be added here and in RegistrosBloco9; left out here, it would carry its
    // old count through LimpaRegistros into the next use of the block.
    for (int* c : {&RegistroC100Count, &RegistroC101Count, &RegistroC110Count, &RegistroC105Count, &RegistroC112Count,
                   &RegistroC113Count, &RegistroC114Count, &RegistroC115Count, &RegistroC116Count, &RegistroC111Count,
                   &RegistroC120Count, &RegistroC130Count, &RegistroC140Count, &RegistroC141Count, &RegistroC160Count,
                   &RegistroC165Count, &RegistroC170Count, &RegistroC171Count, &RegistroC172Count, &RegistroC173Count,
                   &RegistroC174Count, &RegistroC175Count, &RegistroC176Count, &RegistroC177Count, &RegistroC178Count,
                   &RegistroC179Count, &RegistroC180Count, &RegistroC181Count, &RegistroC185Count, &RegistroC186Count,
                   &RegistroC190Count, &RegistroC191Count, &RegistroC195Count, &RegistroC197Count, &RegistroC300Count,
                   &RegistroC310Count, &RegistroC320Count, &RegistroC321Count, &RegistroC330Count, &RegistroC350Count,
                   &RegistroC370Count, &RegistroC380Count, &RegistroC390Count, &RegistroC400Count, &RegistroC405Count,
                   &RegistroC410Count, &RegistroC420Count, &RegistroC425Count, &RegistroC430Count, &RegistroC460Count,
                   &RegistroC465Count, &RegistroC470Count, &RegistroC480Count, &RegistroC490Count, &RegistroC495Count,
                   &RegistroC500Count, &RegistroC510Count, &RegistroC590Count, &RegistroC591Count, &RegistroC595Count,
                   &RegistroC597Count, &RegistroC600Count, &RegistroC601Count, &RegistroC610Count, &RegistroC690Count,
                   &RegistroC700Count, &RegistroC790Count, &RegistroC791Count, &RegistroC800Count, &RegistroC810Count,
                   &RegistroC850Count, &RegistroC855Count, &RegistroC857Count, &RegistroC860Count, &RegistroC870Count,
                   &RegistroC890Count, &RegistroC895Count, &RegistroC897Count})
        *c = 0;
}

void TBloco_C::CriaRegistros() {
    // Assigning a new root destroys the previous tree, so register pointers obtained earlier are
    // no longer valid.
    FRegistroC001 = std::make_unique<TRegistroC001>();
    // The fresh C990 brings the line total back to 0, which makes the next WriteRegistroC001 a
    // first pass again.
    FRegistroC990 = std::make_unique<TRegistroC990>();
    ZeraContadores();
}

// Afterwards both getters return null, and QtdLinhas must not be called until CriaRegistros has
// made a new C990.
void TBloco_C::LiberaRegistros() {
    FRegistroC001.reset();
    FRegistroC990.reset();
}

void TBloco_C::LimpaRegistros() {
    LiberaRegistros();
    // The content goes together with the tree and the counters. If it stayed, old lines would
    // remain while the line total starts again at 0.
    Conteudo().clear();
    CriaRegistros();
}

void TBloco_C::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    // The codes are passed in ascending order, which is not the order in which the counters are
    // declared. C001 and C990 are not among them.
    EntradaSeHouver(AEntradas, "C100", RegistroC100Count);
    EntradaSeHouver(AEntradas, "C101", RegistroC101Count);
    EntradaSeHouver(AEntradas, "C105", RegistroC105Count);
    EntradaSeHouver(AEntradas, "C110", RegistroC110Count);
    EntradaSeHouver(AEntradas, "C111", RegistroC111Count);
    EntradaSeHouver(AEntradas, "C112", RegistroC112Count);
    EntradaSeHouver(AEntradas, "C113", RegistroC113Count);
    EntradaSeHouver(AEntradas, "C114", RegistroC114Count);
    EntradaSeHouver(AEntradas, "C115", RegistroC115Count);
    EntradaSeHouver(AEntradas, "C116", RegistroC116Count);
    EntradaSeHouver(AEntradas, "C120", RegistroC120Count);
    EntradaSeHouver(AEntradas, "C130", RegistroC130Count);
    EntradaSeHouver(AEntradas, "C140", RegistroC140Count);
    EntradaSeHouver(AEntradas, "C141", RegistroC141Count);
    EntradaSeHouver(AEntradas, "C160", RegistroC160Count);
    EntradaSeHouver(AEntradas, "C165", RegistroC165Count);
    EntradaSeHouver(AEntradas, "C170", RegistroC170Count);
    EntradaSeHouver(AEntradas, "C171", RegistroC171Count);
    EntradaSeHouver(AEntradas, "C172", RegistroC172Count);
    EntradaSeHouver(AEntradas, "C173", RegistroC173Count);
    EntradaSeHouver(AEntradas, "C174", RegistroC174Count);
    EntradaSeHouver(AEntradas, "C175", RegistroC175Count);
    EntradaSeHouver(AEntradas, "C176", RegistroC176Count);
    EntradaSeHouver(AEntradas, "C177", RegistroC177Count);
    EntradaSeHouver(AEntradas, "C178", RegistroC178Count);
    EntradaSeHouver(AEntradas, "C179", RegistroC179Count);
    EntradaSeHouver(AEntradas, "C180", RegistroC180Count);
    EntradaSeHouver(AEntradas, "C181", RegistroC181Count);
    EntradaSeHouver(AEntradas, "C185", RegistroC185Count);
    EntradaSeHouver(AEntradas, "C186", RegistroC186Count);
    EntradaSeHouver(AEntradas, "C190", RegistroC190Count);
    EntradaSeHouver(AEntradas, "C191", RegistroC191Count);
    EntradaSeHouver(AEntradas, "C195", RegistroC195Count);
    EntradaSeHouver(AEntradas, "C197", RegistroC197Count);
    EntradaSeHouver(AEntradas, "C300", RegistroC300Count);
    EntradaSeHouver(AEntradas, "C310", RegistroC310Count);
    EntradaSeHouver(AEntradas, "C320", RegistroC320Count);
    EntradaSeHouver(AEntradas, "C321", RegistroC321Count);
    EntradaSeHouver(AEntradas, "C330", RegistroC330Count);
    EntradaSeHouver(AEntradas, "C350", RegistroC350Count);
    EntradaSeHouver(AEntradas, "C370", RegistroC370Count);
    EntradaSeHouver(AEntradas, "C380", RegistroC380Count);
    EntradaSeHouver(AEntradas, "C390", RegistroC390Count);
    EntradaSeHouver(AEntradas, "C400", RegistroC400Count);
    EntradaSeHouver(AEntradas, "C405", RegistroC405Count);
    EntradaSeHouver(AEntradas, "C410", RegistroC410Count);
    EntradaSeHouver(AEntradas, "C420", RegistroC420Count);
    EntradaSeHouver(AEntradas, "C425", RegistroC425Count);
    EntradaSeHouver(AEntradas, "C430", RegistroC430Count);
    EntradaSeHouver(AEntradas, "C460", RegistroC460Count);
    EntradaSeHouver(AEntradas, "C465", RegistroC465Count);
    EntradaSeHouver(AEntradas, "C470", RegistroC470Count);
    EntradaSeHouver(AEntradas, "C480", RegistroC480Count);
    EntradaSeHouver(AEntradas, "C490", RegistroC490Count);
    EntradaSeHouver(AEntradas, "C495", RegistroC495Count);
    EntradaSeHouver(AEntradas, "C500", RegistroC500Count);
    EntradaSeHouver(AEntradas, "C510", RegistroC510Count);
    EntradaSeHouver(AEntradas, "C590", RegistroC590Count);
    EntradaSeHouver(AEntradas, "C591", RegistroC591Count);
    EntradaSeHouver(AEntradas, "C595", RegistroC595Count);
    EntradaSeHouver(AEntradas, "C597", RegistroC597Count);
    EntradaSeHouver(AEntradas, "C600", RegistroC600Count);
    EntradaSeHouver(AEntradas, "C601", RegistroC601Count);
    EntradaSeHouver(AEntradas, "C610", RegistroC610Count);
    EntradaSeHouver(AEntradas, "C690", RegistroC690Count);
    EntradaSeHouver(AEntradas, "C700", RegistroC700Count);
    EntradaSeHouver(AEntradas, "C790", RegistroC790Count);
    EntradaSeHouver(AEntradas, "C791", RegistroC791Count);
    EntradaSeHouver(AEntradas, "C800", RegistroC800Count);
    EntradaSeHouver(AEntradas, "C810", RegistroC810Count);
    // With three C810 lines both entries carry 3, so each C810 written must be followed by exactly
    // one C815 line, or this entry would be wrong.
    EntradaSeHouver(AEntradas, "C815", RegistroC810Count); // one C815 per C810
    EntradaSeHouver(AEntradas, "C850", RegistroC850Count);
    EntradaSeHouver(AEntradas, "C855", RegistroC855Count);
    EntradaSeHouver(AEntradas, "C857", RegistroC857Count);
    EntradaSeHouver(AEntradas, "C860", RegistroC860Count);
    EntradaSeHouver(AEntradas, "C870", RegistroC870Count);
    EntradaSeHouver(AEntradas, "C880", RegistroC870Count); // one C880 per C870
    EntradaSeHouver(AEntradas, "C890", RegistroC890Count);
    EntradaSeHouver(AEntradas, "C895", RegistroC895Count);
    EntradaSeHouver(AEntradas, "C897", RegistroC897Count);
}

void TBloco_C::WriteRegistroC001() {
    TRegistroC001* r = FRegistroC001.get();
    if (!r)
        return;
    // Block C may be written in several passes: the C001 line goes with the
    // first, and says "with data" only when some register follows it.
    if (QtdLinhas() == 0) {
        // The flag is only ever lowered here. An empty tree marked imComDados becomes imSemDados,
        // but a filled tree still marked imSemDados stays that way and its registers are not
        // written.
        if (!TemRegistrosAbaixo())
            r->IND_MOV = TIndMov::imSemDados;
        // The line count must have left zero after this, because that is what keeps a second pass
        // from writing C001 again.
        AddLinha(Reg("C001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    }
    // Without data nothing below C001 is written, whatever was built.
    if (r->IND_MOV != TIndMov::imComDados)
        return;
    // The order of these calls is the order of the groups in the block. A new group needs a call
    // here and a term in TemRegistrosAbaixo, otherwise a block holding only that group would be
    // declared empty.
    WriteRegistroC100(r);
    WriteRegistroC300(r);
    WriteRegistroC350(r);
    WriteRegistroC400(r);
    WriteRegistroC495(r);
    WriteRegistroC500(r);
    WriteRegistroC600(r);
    WriteRegistroC700(r);
    WriteRegistroC800(r);
    WriteRegistroC860(r);
}

bool TBloco_C::TemRegistrosAbaixo() const {
    const TRegistroC001* r = FRegistroC001.get();
    // Looking at the first level is enough, because a deeper register can only exist inside one of
    // these lists. The root is not tested for null; WriteRegistroC001 has done that before
    // calling.
    return r->RegistroC100.Count() > 0 || r->RegistroC300.Count() > 0 || r->RegistroC350.Count() > 0 ||
           r->RegistroC400.Count() > 0 || r->RegistroC495.Count() > 0 || r->RegistroC500.Count() > 0 ||
           r->RegistroC600.Count() > 0 || r->RegistroC700.Count() > 0 || r->RegistroC800.Count() > 0 ||
           r->RegistroC860.Count() > 0;
}

bool TBloco_C::Perfil(TIndPerfil AValue) const {
    // Each link is tested before the next is followed. Since a missing record gives false for
    // every value, a false answer for one profile does not prove that another one applies.
    return Bloco_0() && Bloco_0()->Registro0000() && Bloco_0()->Registro0000()->IND_PERFIL == AValue;
}

bool SituacaoCancelada(TCodSit AValue) {
    // 02, 03, 04 and 05
    const int codigo = Ord(AValue);
    // The test relies on the enumerators being numbered in code order without gaps. Both ends are
    // included, so 2 and 5 give true while 1 and 6 give false.
    return codigo >= Ord(TCodSit::sdCancelado) && codigo <= Ord(TCodSit::sdDoctoNumInutilizada);
}

// The text has no space before the register code, so the caller supplies it: " C300" gives "O
// Registro C300," while "C300" gives "O RegistroC300,". AEspaco puts a space between the profile
// and the comma after it. The movement is read as UTF-8 and may hold accented letters; the
// register and profile are read as Latin-1.
QString MensagemPerfil(const char* AReg, const char* AMovimento, const char* APerfil, bool AEspaco) {
    return QStringLiteral(
               "O Registro%1, não deve ser gerado em movimentações de %2, no %3%4, conforme ATO COTEPE 09/08")
        .arg(QLatin1String(AReg), QString::fromUtf8(AMovimento), QLatin1String(APerfil),
             AEspaco ? QStringLiteral(" ") : QString());
}

void TBloco_C::WriteRegistroC990() {
    // After LiberaRegistros there is no C990 object to hold the line total, so no closing line is
    // attempted.
    if (FRegistroC990)
        AddEncerramento("C990");
}

const TEventsBloco_C* TBloco_C::EventsBloco_C() const {
    return FOwner ? FOwner->EventsBloco_C() : nullptr;
}

const TChecksBloco_C* TBloco_C::ChecksBloco_C() const {
    return FOwner ? FOwner->ChecksBloco_C() : nullptr;
}

bool TBloco_C::VetaRegistroC100(TRegistroC100* ARegistro, bool& AAbortar) const {
    const TChecksBloco_C* checks = ChecksBloco_C();
    // Either part may be absent: the checks object when there is no owner, the hook when none is
    // assigned. AAbortar then comes back unchanged.
    if (checks && checks->OnCheckRegistroC100())
        checks->OnCheckRegistroC100()(ARegistro, AAbortar);
    // The flag is not reset before the hook is asked. If it is true after one C100, the next call
    // starts with true, and without a change it vetoes that document too.
    return AAbortar;
}

} // namespace efd
