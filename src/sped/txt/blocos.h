#pragma once

// The register-tree machinery both SPED files share: owning lists and the
// builders' walk to the last parent, overflow-checked counting, the 9900
// entries a block records, the block opener, and the base of every block
// object with the line-adding steps of the writers.
//
// A register is a plain class named after its record (TRegistro0150) with one
// public field per record field, in layout order. A register that has
// children owns one list per child type. Lists own their registers; a builder
// returns a non-owning pointer that stays valid until the block's
// LimpaRegistros.

#include "txtclass.h"

#include "platform/errors.h"
#include "platform/objectlist.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace sped {

template <typename T> using TRegistroList = platform::TObjectList<T>;

// The ordinal of a member, as the writers that write ordinals need it.
template <typename E> constexpr int Ord(E value) {
    return static_cast<int>(static_cast<std::uint8_t>(value));
}

// Line hook: receives a line text by reference and may change it.
using TWriteRegistroEvent = std::function<void(QString& ALinha)>;

// The last item of a level on a builder's path. An empty level fails with the
// list's out-of-range error; nothing is added.
template <typename L> auto* UltimoItem(const L& ALista) {
    return ALista.Items(ALista.Count() - 1);
}

// The message of a builder whose parent level is empty.
QString MensagemSemPai(const QString& AFilho, const QString& APai);

// The last item of a parent level, for the builders that test their parent:
// an empty level raises E ("O registro <filho> deve ser filho do registro
// <pai>, e não existe nenhum <pai> pai!").
template <typename E, typename L> auto* UltimoPai(const L& ALista, const QString& AFilho, const QString& APai) {
    if (ALista.Count() == 0)
        throw E(MensagemSemPai(AFilho, APai));
    return ALista.Items(ALista.Count() - 1);
}

// Whether a record of the list has the field ACampo equal to AValor (exact,
// case-sensitive): the lookups of the lists.
template <typename L, typename F> bool Existe(const L& ALista, F ACampo, const QString& AValor) {
    for (const auto& r : ALista)
        if (ACampo(*r) == AValor)
            return true;
    return false;
}

// The participants' lookup: CNPJ for a 14-character text, CPF for 11,
// COD_PART otherwise.
template <typename L> bool LocalizaParticipante(const L& ALista, const QString& AValor) {
    if (AValor.size() == 14)
        return Existe(
            ALista, [](const auto& r) { return r.CNPJ; }, AValor);
    if (AValor.size() == 11)
        return Existe(
            ALista, [](const auto& r) { return r.CPF; }, AValor);
    return Existe(
        ALista, [](const auto& r) { return r.COD_PART; }, AValor);
}

// Adds AValor to ACont; a result beyond the Integer range raises EOverflow.
void Soma(int& ACont, int AValor);

// One 9900 entry: a register code and its number of lines.
struct TEntradaBloco9 {
    QString REG_BLC;
    int QTD_REG_BLC = 0;
};
using TEntradasBloco9 = QList<TEntradaBloco9>;

// Appends (AReg, ACount) when ACount is above zero.
void EntradaSeHouver(TEntradasBloco9& AEntradas, const char* AReg, int ACount);

enum class TIndMov : std::uint8_t { imComDados, imSemDados };

// Base of every block opener (0001, A001 ... 9001); IND_MOV starts with data.
class TOpenBlocos {
public:
    virtual ~TOpenBlocos() = default;
    TIndMov IND_MOV = TIndMov::imComDados;
};

// Base of the block objects: the line engine with the period and the
// line-adding and counting shared by every writer.
class TBlocoSPED : public TSPED {
public:
    TBlocoSPED() = default;

    // The block's opener and its line count (QTD_LIN_X of the closer).
    virtual TOpenBlocos* Abertura() const = 0;
    virtual int& QtdLinhas() = 0;

    // The block 9 entries that follow the opener's, in the file's order:
    // those of RegistrosBloco9 when the opener has data.
    virtual void EntradasBloco9(TEntradasBloco9& AEntradas) const;

    // The engine's Check; inside a group that EscreveGrupos formats on
    // another thread, a failed condition's message (also one the format
    // overload built) is kept with the group's lines and given to OnError
    // when the calling thread adds them.
    void Check(bool Condicao, const QString& Msg) const override;
    using TTXTClass::Check;

protected:
    // The entries of the registers below the opener (counters above zero
    // only, unless the block says otherwise).
    virtual void RegistrosBloco9(TEntradasBloco9& AEntradas) const = 0;

    // Delimiter + record code: the start of every line.
    TCampo Reg(const char* ACodigo) const;

    // Passes the built line through the on-write hook (when assigned) and adds
    // it. A line that is empty after the hook is not added and not counted;
    // an added line counts in QtdLinhas. Returns whether the line was added.
    bool AddLinha(QString ALinha, const TWriteRegistroEvent& AOnWrite = {});
    // The same for a line still to be joined from its fields: made with room
    // for the delimiter that ends it.
    template <typename A, typename B>
    bool AddLinha(const QStringBuilder<A, B>& ALinha, const TWriteRegistroEvent& AOnWrite = {}) {
        QString linha;
        linha.reserve(ALinha.size() + Delimitador().size());
        linha += ALinha;
        return AddLinha(std::move(linha), AOnWrite);
    }

    // Adds AValor to the register counter ACont (Soma), as a list writer
    // counts its records.
    void Conta(int& ACont, int AValor);

    // Writes the record groups 0 .. AGrupos - 1 in order, AEscreve(k)
    // writing group k. A long list is formatted on the cores the process may
    // use (four at most): each thread formats a run of groups into lines (and
    // their bytes for the file) and counter additions of its own, and this thread adds them to the block
    // run after run, in list order, as the groups' writer would have: the
    // buffer, its writes to the file, QtdLinhas and every counter come out
    // the same. Whatever a group raises is raised here in its turn, after
    // the lines and counts the writer gave before it, and nothing of the
    // groups after it is added. AEscreve is called by several threads at
    // once, so a group's writer changes nothing but its own records, adds
    // its lines with AddLinha (a hook is called on the thread that formats
    // the line), its counts with Conta and its findings with Check (their
    // messages reach OnError on this thread, in their turn among the
    // group's lines). A short list, or a process with one core, is written
    // here group after group.
    void EscreveGrupos(int AGrupos, const std::function<void(int)>& AEscreve);
    // EscreveGrupos over a list's records, AEscreve(record) writing one's
    // group; each record (and its children) is freed as soon as its group is
    // written, by the thread that wrote it, so that the freeing too is spread
    // over the cores. When a group raises, the records not yet freed stay in
    // the list, in order; otherwise the list is left with none.
    template <typename T, typename F> void EscreveGruposLiberando(TRegistroList<T>& ALista, F AEscreve) {
        try {
            EscreveGrupos(ALista.Count(), [&](int k) {
                AEscreve(*ALista.Items(k));
                ALista.SetItem(k, nullptr);
            });
        } catch (...) {
            for (int k = ALista.Count() - 1; k >= 0; --k)
                if (!ALista.Items(k))
                    ALista.Delete(k);
            throw;
        }
    }

    // A before or after hook: called with an empty text; a text left in it is
    // added as a line of its own and counts in QtdLinhas (no register counter).
    void AddGancho(const TWriteRegistroEvent& AHook);

    // Adds a block closer: QtdLinhas grows by 1 for the line itself, which then
    // carries the count. A closer that the on-write hook empties is not
    // written and the count goes back.
    void AddEncerramento(const char* ACodigo, const TWriteRegistroEvent& AOnWrite = {});

    // The block's DT_INI on or after the given day.
    bool DesdeData(int AAno, int AMes, int ADia) const;
};

} // namespace sped
