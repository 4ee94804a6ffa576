#pragma once

// Tag scanner of the NF-e reader. It keeps the document as one text, cuts
// groups out of it by searching their start and end tags level by level, and
// reads the fields of the current group by searching <TAG> and </TAG>.
// Absent groups, fields and attributes read as empty.

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QIODevice>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace nfe {

class TMarcasDoTexto;

enum TpcnTipoCampo : std::uint8_t {
    tcStr,
    tcInt,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe5,
    tcDe6,
    tcDe7,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBoolStr,
    tcStrOrig,
    tcNumStr,
    tcInt64,
    tcDe1,
    tcDatBol
};

// A field value of the kind its field type gives, with the conversions into
// the document's field types.
class TValorCampo {
public:
    enum class Tipo : std::uint8_t { Texto, Inteiro, Inteiro64, Real, DataHora };

    static TValorCampo Texto(QString texto);
    static TValorCampo Inteiro(std::int32_t valor);
    static TValorCampo Inteiro64(std::int64_t valor);
    static TValorCampo Real(double valor);
    // A decimal text read exactly in ten-thousandths: AsCurrency gives
    // `decimosDeMilesimo` itself, AsFloat `valor`.
    static TValorCampo Decimal(double valor, std::int64_t decimosDeMilesimo);
    static TValorCampo DataHora(platform::TDateTime valor);

    Tipo tipo() const { return m_tipo; }

    // Integers as their decimal digits, numbers as their shortest decimal
    // text (1.0 gives "1").
    QString AsString() const&;
    // The same, a text handed over without copying it.
    QString AsString() &&;
    // A text that is empty or no integer raises EConvertError.
    std::int32_t AsInteger() const;
    std::int64_t AsInt64() const;
    double AsFloat() const;
    // Rounded to the nearest ten-thousandth, ties to even.
    platform::Currency AsCurrency() const;
    platform::TDateTime AsDateTime() const;

private:
    Tipo m_tipo = Tipo::Texto;
    QString m_texto;
    std::int64_t m_inteiro = 0;
    double m_real = 0;
    bool m_exato = false;
};

// Text to a 32-bit integer (blanks, a sign and digits); an empty text or
// one that is no such integer raises EConvertError.
std::int32_t StrToInt(const QString& texto);

// Decimal text as the decimal field types read it: trimmed, "." and ","
// both separators, all but the last one dropped. False when empty or invalid.
bool LerDecimal(const QString& texto, double& valor);

class TLeitor {
public:
    static constexpr int kNiveis = 11;

    TLeitor() = default;
    virtual ~TLeitor() = default;

    // Arquivo becomes the lines of the file (Windows-1252), each followed by
    // CR LF. File errors raise EFileError.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    bool CarregarArquivo(QIODevice& AStream);

    // The group of level `nivel` (1 to 10) found in level nivel - 1: the
    // first one whose start tag precedes the first closing tag of TagFim,
    // occurrence `item` counted by closing tags. Empty when not found; then
    // Grupo is cleared and the level keeps its older text.
    QString rExtrai(int nivel, const QString& TagInicio, QString TagFim = QString(), int item = 1);

    // As rExtrai, without copying the group's text: true when the group is
    // found. Grupo is left null and the fields are read from the group
    // found, until rExtrai, DefineGrupo or GroupRestore sets Grupo again.
    bool Extrai(int nivel, QStringView TagInicio, QStringView TagFim = {}, int item = 1);

    // Grupo becomes `texto`, the fields read from it.
    void DefineGrupo(const QString& texto);

    // Level 0 becomes the stretch [inicio, fim) of Arquivo, searched as if it
    // were the whole text, until LiberaArquivo or until Arquivo changes.
    void LimitaArquivo(qsizetype inicio, qsizetype fim);
    void LiberaArquivo();

    // One field of Grupo (tags compared without case), converted by Tipo.
    TValorCampo rCampo(TpcnTipoCampo Tipo, const QString& TAG, const QString& TAGparada = QString());
    TValorCampo rCampo(TpcnTipoCampo Tipo, QLatin1String TAG);
    // A tag written in the program's text: its characters never change, so
    // the scanner knows it again by where they are held and how many.
    struct TTagFixa {
        template <std::size_t N> consteval TTagFixa(const char (&tag)[N]) : dados(tag), tamanho(N - 1) {}
        const char* dados;
        qsizetype tamanho;
    };
    TValorCampo rCampoFixo(TpcnTipoCampo Tipo, TTagFixa TAG);

    // The field CNPJ, or CPF when that is blank.
    QString rCampoCNPJCPF(const QString& TAGparada = QString());

    // The value of an attribute in Grupo; with Tag, searched from Tag on when
    // Tag stands after the first hit.
    QString rAtributo(const QString& Atributo, const QString& Tag = QString());

    // Last 1-based position of SubStr in S, 0 when absent.
    static int PosLast(const QString& SubStr, const QString& S);

    void GroupStore();
    void GroupRestore(bool ARemoveLast = true);

    const QString& Nivel(int n) const;

    QString Arquivo;
    QString Grupo;
    // Arquivo holds its character references as written: each field and
    // attribute value is decoded once cut out (DecodificarValor), so an
    // escaped tag in a text is never taken for one, and a reference escaped
    // twice reads as the reference.
    bool DecodificarValores = false;

private:
    // A stretch [inicio, fim) of a text whose tags are listed.
    struct TTrecho {
        std::shared_ptr<const TMarcasDoTexto> marcas;
        qsizetype inicio = 0;
        qsizetype fim = 0;
    };

    // A name the reader asks for again and again, kept by where its
    // characters are held (compared on every use): the name without its
    // blanks, whether the tag list can find it, its hashes, and its ids in
    // the listing searched last.
    struct TNomeGuardado {
        const void* chave = nullptr;
        qsizetype tamanho = -1;
        bool latin1 = false;
        bool simples = false;
        qsizetype inicio = 0; // the name without its blanks: [inicio, fim) of `nome`
        qsizetype fim = 0;
        std::uint32_t hash = 0;      // of "nome"
        std::uint32_t hashBarra = 0; // of "/nome"
        std::uint64_t serie = 0;     // of the listing that the ids belong to
        std::int32_t abre = -1;
        std::int32_t fecha = -1;
        std::array<char16_t, 32> nome{};
        std::array<char, 64> bytes{}; // the name's characters as the caller holds them
        QStringView Nome() const { return QStringView(nome.data() + inicio, fim - inicio); }
    };

    // A TTagFixa's name, kept in this thread by where its characters are
    // held: the name as a TNomeGuardado holds it, and its ids in the listing
    // searched last.
    struct TFixoGuardado {
        const char* chave = nullptr;
        qsizetype tamanho = -1;
        std::uint64_t serie = 0;                 // of the listing that the ids belong to
        std::array<std::int32_t, 2> ids{-1, -1}; // of "<nome" and "</nome"
        std::uint32_t hash = 0;
        std::uint32_t hashBarra = 0;
        std::int32_t inicio = 0; // the name without its blanks: [inicio, fim) of `nome`
        std::int32_t fim = 0;
        std::array<char16_t, 32> nome{};
        QStringView Nome() const { return QStringView(nome.data() + inicio, fim - inicio); }
    };
    // The ids of a TTagFixa's name in `marcas`; null when the name is not
    // simple or too long to keep.
    static const TFixoGuardado* idsDoFixo(const TMarcasDoTexto& marcas, TTagFixa tag);
    // idsDoFixo of a name not kept in its set of slots.
    static TFixoGuardado* guardaFixo(const TMarcasDoTexto& marcas, TTagFixa tag, TFixoGuardado* conjunto);

    // rCampo of a name, `fixo` when it is a TTagFixa's.
    TValorCampo campoDoNome(TpcnTipoCampo Tipo, QLatin1String TAG, bool fixo);
    // `ids` the ids of "<tag" and "</tag" in the listing of `trecho`, when
    // the tag is simple and known.
    TValorCampo campo(TpcnTipoCampo Tipo, QStringView tag, QStringView parada, const std::int32_t* ids,
                      const TTrecho* trecho);
    std::shared_ptr<const TMarcasDoTexto> marcasDe(const QString& texto);
    const TTrecho& trechoDoGrupo();
    bool grupoNoTrecho() const {
        // Grupo set from outside after Extrai holds a text of its own.
        return m_grupoNoTrecho && Grupo.isNull();
    }
    // Where the fields are read; null when the group is empty.
    const TTrecho* trechoDoCampo() {
        if (grupoNoTrecho())
            return m_trechoGrupo.marcas ? &m_trechoGrupo : nullptr;
        if (Grupo.isEmpty())
            return nullptr;
        return &trechoDoGrupo();
    }
    // The text of the group found last (Grupo itself when it is set).
    QStringView grupoAtual();
    // The ids of a simple name in `marcas`, kept in this thread for the next
    // time; null when the name is not simple or too long to keep. The slot
    // may be reused by the next call.
    template <typename Nome>
    static const TNomeGuardado* idsGuardados(const TMarcasDoTexto& marcas, Nome nome, bool latin1, bool fixo = false);
    static const TNomeGuardado* idsDe(const TMarcasDoTexto& marcas, QStringView nome) {
        return idsGuardados(marcas, nome, false);
    }
    static const TNomeGuardado* idsDe(const TMarcasDoTexto& marcas, QLatin1String nome) {
        return idsGuardados(marcas, nome, true);
    }

    mutable std::array<QString, kNiveis> m_niveis;
    // Levels found by Extrai, whose text is cut only when asked for.
    mutable std::array<bool, kNiveis> m_nivelPorCortar{};
    std::array<TTrecho, kNiveis> m_trechos;
    // Grupo stands only as m_trechoGrupo (set by Extrai).
    bool m_grupoNoTrecho = false;
    // Level 0 limited to a stretch of Arquivo (LimitaArquivo).
    qsizetype m_limiteInicio = -1;
    qsizetype m_limiteFim = -1;
    const QChar* m_dadosLimite = nullptr;
    qsizetype m_tamanhoLimite = -1;
    QStringList m_pilha;
    // The tags of Arquivo, and of a Grupo that was set from outside.
    std::shared_ptr<const TMarcasDoTexto> m_marcas;
    std::shared_ptr<const TMarcasDoTexto> m_marcasAnteriores;
    std::shared_ptr<const TMarcasDoTexto> m_marcasAvulsas;
    // Where Grupo stands in a listed text, while Grupo is still that text.
    TTrecho m_trechoGrupo;
    const QChar* m_dadosGrupo = nullptr;
    qsizetype m_tamanhoGrupo = -1;
};

} // namespace nfe
