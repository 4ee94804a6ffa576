/*
 * Declares the class that keeps block C as a tree of registers and writes it out. Building is
 * positional: a New method attaches its register to the last parent built, so a caller adds a
 * document and all its children before starting the next document. WriteRegistroC001 then walks
 * the tree from the root, each private writer receiving the parent whose children it handles, and
 * WriteRegistroC990 closes the block. The line total is kept in the C990 object, the counters per
 * type in the block itself, and hooks come from the owning component.
 */
#pragma once

// Block C: documents of goods with their ICMS and IPI details.
//
// Register classes are declared with "class" (eventos.h forward-declares TRegistroC100 for the C100 veto hook).

#include "bloco_c_registros.h"
#include "bloco_c_registros_c300.h"
#include "eventos.h"
#include "registros.h"

#include <memory>

namespace efd {

// This header uses the component only through a pointer, so the forward declaration is enough. The
// source file includes spedfiscal.h, where the members are needed.
class TSPEDFiscal;

// Holds the first level only. A C170 is reached through its C100 and a C420 through C400 and C405,
// which is why the builders of deeper registers have to find the last item on every level.
class TRegistroC001 : public TOpenBlocos {
public:
    TRegistroC001();
    TRegistroC100List RegistroC100;
    TRegistroC300List RegistroC300;
    TRegistroC350List RegistroC350;
    TRegistroC400List RegistroC400;
    TRegistroC495List RegistroC495;
    TRegistroC500List RegistroC500;
    TRegistroC600List RegistroC600;
    TRegistroC700List RegistroC700;
    TRegistroC800List RegistroC800;
    TRegistroC860List RegistroC860;
};

// Freight and payment codes of C100 by the first day of the period.
QString IndFrtText(TIndFrt AValue, platform::TDateTime ADtIni);
QString IndPgtoText(TIndPgto AValue, platform::TDateTime ADtIni);

class TRegistroC990 {
public:
    // CriaRegistros replaces the object that holds this total, so a new tree starts at 0 without a
    // separate reset.
    int QTD_LIN_C = 0;
};

// The unique_ptr members rule out copying, so code that shares a block has to pass it by pointer
// or reference.
class TBloco_C : public TBlocoEFD {
public:
    // The block does not own AOwner. A component that is passed here must stay alive as long as
    // the block may ask it for hooks.
    explicit TBloco_C(TSPEDFiscal* AOwner = nullptr);
    ~TBloco_C() override;

    // The constructor calls this method and the destructor calls LiberaRegistros. At those moments
    // virtual dispatch stops at this class, so an override in a derived class would not run.
    void CriaRegistros() override;
    void LiberaRegistros() override;
    // Releases the tree, empties the content and creates a new tree, in that order. Pointers taken
    // earlier from the getters or builders are invalid afterwards.
    void LimpaRegistros() override;

    TRegistroC001* RegistroC001() const { return FRegistroC001.get(); }
    TRegistroC990* RegistroC990() const { return FRegistroC990.get(); }

    // Builders.
    TRegistroC001* RegistroC001New() { return RegistroC001(); }
    // The last item of each level on the path is the parent.
    TRegistroC100* RegistroC100New();
    TRegistroC101* RegistroC101New();
    TRegistroC105* RegistroC105New();
    TRegistroC110* RegistroC110New();
    // C111 to C116 belong to a C110, not directly to the document. After two C110 have been built,
    // a new C111 lands under the second, and the first can no longer be reached by this builder.
    TRegistroC111* RegistroC111New();
    TRegistroC112* RegistroC112New();
    TRegistroC113* RegistroC113New();
    TRegistroC114* RegistroC114New();
    TRegistroC115* RegistroC115New();
    TRegistroC116* RegistroC116New();
    TRegistroC120* RegistroC120New();
    TRegistroC130* RegistroC130New();
    TRegistroC140* RegistroC140New();
    TRegistroC141* RegistroC141New();
    TRegistroC160* RegistroC160New();
    TRegistroC165* RegistroC165New();
    TRegistroC170* RegistroC170New();
    // C171 to C179 detail one item, so they have to be added right after their C170 and before the
    // next one is built.
    TRegistroC171* RegistroC171New();
    TRegistroC172* RegistroC172New();
    TRegistroC173* RegistroC173New();
    TRegistroC174* RegistroC174New();
    TRegistroC175* RegistroC175New();
    TRegistroC176* RegistroC176New();
    TRegistroC177* RegistroC177New();
    TRegistroC178* RegistroC178New();
    TRegistroC179* RegistroC179New();
    TRegistroC180* RegistroC180New();
    TRegistroC181* RegistroC181New();
    TRegistroC185* RegistroC185New();
    TRegistroC186* RegistroC186New();
    TRegistroC190* RegistroC190New();
    TRegistroC191* RegistroC191New();
    TRegistroC195* RegistroC195New();
    TRegistroC197* RegistroC197New();
    // C310 to C330 raise platform::Exception with the message of their first empty level.
    TRegistroC300* RegistroC300New();
    TRegistroC310* RegistroC310New();
    // C310 and C320 are both children of C300, but C321 hangs from C320 and C330 from C321. The
    // order of building is therefore C300, C320, C321, C330.
    TRegistroC320* RegistroC320New();
    TRegistroC321* RegistroC321New();
    TRegistroC330* RegistroC330New();
    TRegistroC350* RegistroC350New();
    TRegistroC370* RegistroC370New();
    TRegistroC380* RegistroC380New();
    TRegistroC390* RegistroC390New();
    TRegistroC400* RegistroC400New();
    TRegistroC405* RegistroC405New();
    // C410, C420, C460 and C490 all share the last C405 as parent. Below them, C425 needs a C420
    // and C430 needs a C425.
    TRegistroC410* RegistroC410New();
    TRegistroC420* RegistroC420New();
    TRegistroC425* RegistroC425New();
    TRegistroC430* RegistroC430New();
    TRegistroC460* RegistroC460New();
    TRegistroC465* RegistroC465New();
    // This builder, the next one and the one for C791 start with a small r. C++ distinguishes
    // case, so callers must use exactly this spelling.
    TRegistroC470* registroC470New();
    TRegistroC480* registroC480New();
    TRegistroC490* RegistroC490New();
    TRegistroC495* RegistroC495New();
    TRegistroC500* RegistroC500New();
    TRegistroC510* RegistroC510New();
    TRegistroC590* RegistroC590New();
    // Goes under the last C590, whereas C597 goes under the last C595. C590 and C595 themselves
    // are siblings below C500.
    TRegistroC591* RegistroC591New();
    TRegistroC595* RegistroC595New();
    TRegistroC597* RegistroC597New();
    TRegistroC600* RegistroC600New();
    TRegistroC601* RegistroC601New();
    TRegistroC610* RegistroC610New();
    TRegistroC690* RegistroC690New();
    TRegistroC700* RegistroC700New();
    TRegistroC790* RegistroC790New();
    TRegistroC791* registroC791New();
    TRegistroC800* RegistroC800New();
    TRegistroC810* RegistroC810New();
    TRegistroC850* RegistroC850New();
    TRegistroC855* RegistroC855New();
    TRegistroC857* RegistroC857New();
    TRegistroC860* RegistroC860New();
    TRegistroC890* RegistroC890New();
    TRegistroC895* RegistroC895New();
    TRegistroC897* RegistroC897New();

    // Writers called by the component.
    void WriteRegistroC001();
    // Belongs after the last WriteRegistroC001 pass, because a further pass would add registers
    // behind the closing record.
    void WriteRegistroC990();

    // Exposes the opening record under its base type, so code that knows only TBlocoEFD can reach
    // it. Null after LiberaRegistros.
    TOpenBlocos* Abertura() const override { return FRegistroC001.get(); }
    // The reference points into the C990 object. That object must exist at the call, and the
    // reference must not be kept across LimpaRegistros or LiberaRegistros.
    int& QtdLinhas() override { return FRegistroC990->QTD_LIN_C; }

    // Lines written per register type.
    int RegistroC100Count = 0;
    int RegistroC101Count = 0;
    int RegistroC110Count = 0;
    int RegistroC105Count = 0;
    int RegistroC112Count = 0;
    int RegistroC113Count = 0;
    int RegistroC114Count = 0;
    int RegistroC115Count = 0;
    int RegistroC116Count = 0;
    int RegistroC111Count = 0;
    int RegistroC120Count = 0;
    int RegistroC130Count = 0;
    int RegistroC140Count = 0;
    int RegistroC141Count = 0;
    int RegistroC160Count = 0;
    int RegistroC165Count = 0;
    int RegistroC170Count = 0;
    int RegistroC171Count = 0;
    int RegistroC172Count = 0;
    int RegistroC173Count = 0;
    int RegistroC174Count = 0;
    int RegistroC175Count = 0;
    int RegistroC176Count = 0;
    int RegistroC177Count = 0;
    int RegistroC178Count = 0;
    int RegistroC179Count = 0;
    int RegistroC180Count = 0;
    int RegistroC181Count = 0;
    int RegistroC185Count = 0;
    int RegistroC186Count = 0;
    int RegistroC190Count = 0;
    int RegistroC191Count = 0;
    int RegistroC195Count = 0;
    int RegistroC197Count = 0;
    int RegistroC300Count = 0;
    int RegistroC310Count = 0;
    int RegistroC320Count = 0;
    int RegistroC321Count = 0;
    int RegistroC330Count = 0;
    int RegistroC350Count = 0;
    int RegistroC370Count = 0;
    int RegistroC380Count = 0;
    int RegistroC390Count = 0;
    int RegistroC400Count = 0;
    int RegistroC405Count = 0;
    int RegistroC410Count = 0;
    int RegistroC420Count = 0;
    int RegistroC425Count = 0;
    int RegistroC430Count = 0;
    int RegistroC460Count = 0;
    int RegistroC465Count = 0;
    int RegistroC470Count = 0;
    int RegistroC480Count = 0;
    int RegistroC490Count = 0;
    int RegistroC495Count = 0;
    int RegistroC500Count = 0;
    int RegistroC510Count = 0;
    int RegistroC590Count = 0;
    int RegistroC591Count = 0;
    int RegistroC595Count = 0;
    int RegistroC597Count = 0;
    int RegistroC600Count = 0;
    int RegistroC601Count = 0;
    int RegistroC610Count = 0;
    int RegistroC690Count = 0;
    int RegistroC700Count = 0;
    int RegistroC790Count = 0;
    int RegistroC791Count = 0;
    int RegistroC800Count = 0;
    // Also supplies the C815 total in RegistrosBloco9, so there is no separate counter for C815.
    int RegistroC810Count = 0;
    int RegistroC850Count = 0;
    int RegistroC855Count = 0;
    int RegistroC857Count = 0;
    int RegistroC860Count = 0;
    // Serves C880 in the same way as RegistroC810Count serves C815.
    int RegistroC870Count = 0;
    int RegistroC890Count = 0;
    int RegistroC895Count = 0;
    int RegistroC897Count = 0;

protected:
    // Only reads the counters, so calling it before the writers have run would report the block as
    // it stood then.
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

    // The component's hook sub-components, fetched at each use (null without a component).
    const TEventsBloco_C* EventsBloco_C() const;
    const TChecksBloco_C* ChecksBloco_C() const;
    // Asks the C100 veto hook; AAbortar carries the flag from one C100 to the next.
    bool VetaRegistroC100(TRegistroC100* ARegistro, bool& AAbortar) const;

private:
    // Called by CriaRegistros, since the counters are members of the block and survive the
    // replacement of the tree.
    void ZeraContadores();
    // These five give builders their current parent. The result moves on with the next register
    // built at that level or above, so it should be fetched anew for each child.
    TRegistroC100* UltimoC100() const;
    TRegistroC110* UltimoC110() const;
    TRegistroC170* UltimoC170() const;
    TRegistroC405* UltimoC405() const;
    TRegistroC460* UltimoC460() const;
    // Whether any list of C001 holds a register.
    bool TemRegistrosAbaixo() const;
    // The profile of record 0000 is AValue (no block 0: never).
    bool Perfil(TIndPerfil AValue) const;

    // The C100 list: with no veto and no hook of its groups assigned
    // (SemGanchosC100) the groups are written through EscreveGrupos, else
    // one after the other on this thread, the veto asked for each.
    void WriteRegistroC100(TRegistroC001* RegC001);
    // The veto flag passes from one document to the next, which needs the groups handled in
    // sequence. An assigned veto must therefore make this return false.
    bool SemGanchosC100() const;
    // One document's group: its check, its C100 line and the children's.
    void WriteGrupoC100(TRegistroC100* r);
    void WriteRegistroC101(TRegistroC100* RegC100);
    void WriteRegistroC105(TRegistroC100* RegC100);
    void WriteRegistroC110(TRegistroC100* RegC100);
    // From here to C116 the parent is one C110, so these lines are written per C110 and not per
    // document.
    void WriteRegistroC111(TRegistroC110* RegC110);
    void WriteRegistroC112(TRegistroC110* RegC110);
    void WriteRegistroC113(TRegistroC110* RegC110);
    void WriteRegistroC114(TRegistroC110* RegC110);
    void WriteRegistroC115(TRegistroC110* RegC110);
    void WriteRegistroC116(TRegistroC110* RegC110);
    void WriteRegistroC120(TRegistroC100* RegC100);
    void WriteRegistroC130(TRegistroC100* RegC100);
    void WriteRegistroC140(TRegistroC100* RegC100);
    void WriteRegistroC141(TRegistroC140* RegC140);
    void WriteRegistroC160(TRegistroC100* RegC100);
    void WriteRegistroC165(TRegistroC100* RegC100);
    void WriteRegistroC170(TRegistroC100* RegC100);
    // C171 to C179 each receive a single C170, which keeps the details of an item next to that
    // item.
    void WriteRegistroC171(TRegistroC170* RegC170);
    void WriteRegistroC172(TRegistroC170* RegC170);
    void WriteRegistroC173(TRegistroC170* RegC170);
    void WriteRegistroC174(TRegistroC170* RegC170);
    void WriteRegistroC175(TRegistroC170* RegC170);
    void WriteRegistroC176(TRegistroC170* RegC170);
    void WriteRegistroC177(TRegistroC170* RegC170);
    void WriteRegistroC178(TRegistroC170* RegC170);
    void WriteRegistroC179(TRegistroC170* RegC170);
    // C180 and C181 receive both the document and one of its items, unlike C171 to C179, which
    // take the item alone.
    void WriteRegistroC180(TRegistroC100* RegC100, TRegistroC170* RegC170);
    void WriteRegistroC181(TRegistroC100* RegC100, TRegistroC170* RegC170);
    void WriteRegistroC185(TRegistroC100* RegC100);
    void WriteRegistroC186(TRegistroC100* RegC100);
    void WriteRegistroC190(TRegistroC100* RegC100);
    void WriteRegistroC191(TRegistroC190* RegC190);
    void WriteRegistroC195(TRegistroC100* RegC100);
    void WriteRegistroC197(TRegistroC195* RegC195);

    void WriteRegistroC300(TRegistroC001* RegC001);
    void WriteRegistroC310(TRegistroC300* RegC300);
    void WriteRegistroC320(TRegistroC300* RegC300);
    void WriteRegistroC321(TRegistroC320* RegC320);
    // The end of the chain C300, C320, C321, C330, four levels below the root.
    void WriteRegistroC330(TRegistroC321* RegC321);
    void WriteRegistroC350(TRegistroC001* RegC001);
    void WriteRegistroC370(TRegistroC350* RegC350);
    void WriteRegistroC380(TRegistroC370* RegC370);
    void WriteRegistroC390(TRegistroC350* RegC350);

    void WriteRegistroC400(TRegistroC001* RegC001);
    void WriteRegistroC405(TRegistroC400* RegC400);
    void WriteRegistroC410(TRegistroC405* RegC405);
    void WriteRegistroC420(TRegistroC405* RegC405);
    void WriteRegistroC425(TRegistroC420* RegC420);
    // One of the two deepest paths, five levels below the root: C400, C405, C420, C425, C430. The
    // other is C400, C405, C460, C470, C480.
    void WriteRegistroC430(TRegistroC425* RegC425);
    void WriteRegistroC460(TRegistroC405* RegC405);
    void WriteRegistroC465(TRegistroC460* RegC460);
    void WriteRegistroC470(TRegistroC460* RegC460);
    void WriteRegistroC480(TRegistroC470* RegC470);
    void WriteRegistroC490(TRegistroC405* RegC405);
    void WriteRegistroC495(TRegistroC001* RegC001);

    void WriteRegistroC500(TRegistroC001* RegC001);
    void WriteRegistroC510(TRegistroC500* RegC500);
    void WriteRegistroC590(TRegistroC500* RegC500);
    void WriteRegistroC591(TRegistroC590* RegC590);
    void WriteRegistroC595(TRegistroC500* RegC500);
    void WriteRegistroC597(TRegistroC595* RegC595);

    void WriteRegistroC600(TRegistroC001* RegC001);
    void WriteRegistroC601(TRegistroC600* RegC600);
    void WriteRegistroC610(TRegistroC600* RegC600);
    void WriteRegistroC690(TRegistroC600* RegC600);

    void WriteRegistroC700(TRegistroC001* RegC001);
    void WriteRegistroC790(TRegistroC700* RegC700);
    void WriteRegistroC791(TRegistroC790* RegC790);

    void WriteRegistroC800(TRegistroC001* RegC001);
    void WriteRegistroC810(TRegistroC800* RegC800);
    // Must write exactly one line per C810, because block 9 takes the C815 total from the C810
    // counter.
    void WriteRegistroC815(TRegistroC810* RegC810);
    void WriteRegistroC850(TRegistroC800* RegC800);
    void WriteRegistroC855(TRegistroC800* RegC800);
    void WriteRegistroC857(TRegistroC855* RegC855);
    void WriteRegistroC860(TRegistroC001* RegC001);
    void WriteRegistroC870(TRegistroC860* RegC860);
    // Bound to one line per C870 for the same reason: the C880 total is the C870 counter.
    void WriteRegistroC880(TRegistroC870* RegC870);
    void WriteRegistroC890(TRegistroC860* RegC860);
    void WriteRegistroC895(TRegistroC860* RegC860);
    void WriteRegistroC897(TRegistroC895* RegC895);

    // A borrowed pointer that the destructor only sets to null; the block never deletes the
    // component.
    TSPEDFiscal* FOwner = nullptr;
    // The root holds its lists as members, so resetting this one pointer destroys them along with
    // it.
    std::unique_ptr<TRegistroC001> FRegistroC001;
    std::unique_ptr<TRegistroC990> FRegistroC990;
};

} // namespace efd
