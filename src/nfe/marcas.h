#pragma once

// The tags of one text, found in one pass: where each "<" stands, the name
// that follows it (a leading "/" included) and the character that ends the
// name. The scanner looks its start and closing tags up here instead of
// searching the text again for every group and field.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace nfe {

class TMarcasDoTexto {
public:
    explicit TMarcasDoTexto(QString texto);
    ~TMarcasDoTexto();
    TMarcasDoTexto(const TMarcasDoTexto&) = delete;
    TMarcasDoTexto& operator=(const TMarcasDoTexto&) = delete;

    const QString& Texto() const { return m_texto; }

    // Names ending at one of these characters can be looked up here; a name
    // with any of them inside must be searched in the text itself.
    static bool NomeSimples(QStringView nome);

    // First position p at or after `de` where the text holds "<", then "/"
    // when `barra`, then `nome`, then `terminador`, all of it before `ate`;
    // -1 when there is none. The name is compared exactly, or with ASCII
    // letters in any case when `semCaixa`. `nome` must be NomeSimples.
    qsizetype Primeira(bool barra, QStringView nome, char16_t terminador, qsizetype de, qsizetype ate,
                       bool semCaixa) const;

    // The same search in two steps, for a name searched several times: the
    // name's id (-1 when the text holds no such name), then the search.
    std::int32_t Id(bool barra, QStringView nome) const { return idDoNome(barra, nome); }
    qsizetype PrimeiraDoId(std::int32_t id, bool barra, QStringView nome, char16_t terminador, qsizetype de,
                           qsizetype ate, bool semCaixa) const {
        return primeiraDoId(id, barra, nome, terminador, de, ate, semCaixa);
    }

    // A field's "<nome>" and "</nome>", ASCII letters in any case: the first
    // of each at or after `de` and wholly before `ate`, -1 when absent.
    void PrimeirasDoCampo(QStringView nome, qsizetype de, qsizetype ate, qsizetype& abre, qsizetype& fecha) const;
    // The same from the ids of "<nome" and "</nome" (IdsDoNome).
    void PrimeirasDosIds(std::int32_t idAbre, std::int32_t idFecha, qsizetype de, qsizetype ate, qsizetype& abre,
                         qsizetype& fecha) const {
        abre = primeiraDoId(idAbre, false, {}, u'>', de, ate, true);
        fecha = primeiraDoId(idFecha, true, {}, u'>', de, ate, true);
    }
    // The ids of "<nome" and "</nome", ASCII letters in any case.
    void IdsDoNome(QStringView nome, std::int32_t& abre, std::int32_t& fecha) const;
    // The same in two steps, for a name looked up in many texts: its hashes,
    // then its ids in this text.
    static void HashesDoNome(QStringView nome, std::uint32_t& hash, std::uint32_t& hashBarra);
    void IdsDosHashes(QStringView nome, std::uint32_t hash, std::uint32_t hashBarra, std::int32_t& abre,
                      std::int32_t& fecha) const {
        abre = idDoHash(hash, false, nome);
        fecha = idDoHash(hashBarra, true, nome);
    }

    // Tells one listing from every other one of the process.
    std::uint64_t Serie() const { return m_serie; }

    struct Marca {
        std::int32_t pos;     // of the "<"
        std::int32_t tamanho; // of the name after it
        char16_t terminador;  // the character after the name, 0 at the end
    };

private:
    // Swaps this listing's lists with those a thread keeps (marcas.cpp).
    template <typename TGuardadas> void trocaListas(TGuardadas& guardadas);
    std::int32_t idDoNome(bool barra, QStringView nome) const;
    std::int32_t idDoHash(std::uint32_t hash, bool barra, QStringView nome) const;
    qsizetype primeiraDoId(std::int32_t id, bool barra, QStringView nome, char16_t terminador, qsizetype de,
                           qsizetype ate, bool semCaixa) const;
    bool nomeIgual(const Marca& m, bool barra, QStringView nome, bool semCaixa) const;

    QString m_texto;
    std::uint64_t m_serie;
    std::vector<Marca> m_porNome;           // the marks grouped by name (any case), text order within
    std::vector<std::int32_t> m_inicioNome; // start of each name's marks in m_porNome; one more at the end
    std::vector<std::int32_t> m_tabela;     // hash slots: a name id, or -1
    std::vector<Marca> m_exemplo;           // per name id: one of its marks
    std::vector<std::uint32_t> m_hashId;    // per name id: the hash of its name
    // per name id: where its last search ended in m_porNome, the next one
    // being most often at or just after it (the reader walks forward); a
    // listing is therefore searched by one thread at a time
    mutable std::vector<std::int32_t> m_ultima;
};

} // namespace nfe
