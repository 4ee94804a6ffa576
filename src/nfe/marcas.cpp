#include "nfe/marcas.h"

#include "nfe/busca.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace nfe {

namespace {

inline char16_t maiuscula(char16_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
}

constexpr std::uint32_t kBase = 2166136261u;
constexpr std::uint32_t kPrimo = 16777619u;

// Letters of either case hash alike: the bit that tells them apart is left
// out of every character (names that differ elsewhere in that bit alone hash
// alike too, and are told apart when compared).
inline std::uint32_t passo(std::uint32_t h, char16_t c) {
    return (h ^ (c & 0xFFDFu)) * kPrimo;
}

// ">", " ", ":" and "<", as bits of the characters below 64
constexpr std::uint64_t kFimDeNome =
    (std::uint64_t(1) << '>') | (std::uint64_t(1) << ' ') | (std::uint64_t(1) << ':') | (std::uint64_t(1) << '<');

inline bool fimDeNome(char16_t c) {
    return c < 64 && ((kFimDeNome >> c) & 1u) != 0;
}

inline std::uint64_t quatroEm(const char16_t* d) {
    std::uint64_t w;
    std::memcpy(&w, d, sizeof w);
    return w;
}

// Whether the n characters at a and at b are the same, four at a time.
inline bool mesmosCaracteres(const char16_t* a, const char16_t* b, std::int32_t n) {
    std::int32_t k = 0;
    for (; k + 4 <= n; k += 4)
        if (quatroEm(a + k) != quatroEm(b + k))
            return false;
    for (; k < n; ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

} // namespace

bool TMarcasDoTexto::NomeSimples(QStringView nome) {
    if (nome.isEmpty())
        return false;
    for (QChar c : nome)
        if (fimDeNome(c.unicode()))
            return false;
    return true;
}

namespace {

// The lists of a listing gone, kept by its thread for the next one, so that
// listing text after text allocates only when a text holds more than any
// before it.
struct TListasGuardadas;

// Whether this thread's kept lists were never made, stand, or are gone (a
// listing freed while the thread ends keeps its lists to itself).
enum class TEstadoDasListas : std::uint8_t { Nunca, Vivas, Idas };
thread_local TEstadoDasListas estadoDasListas = TEstadoDasListas::Nunca;

struct TListasGuardadas {
    TListasGuardadas() { estadoDasListas = TEstadoDasListas::Vivas; }
    ~TListasGuardadas() { estadoDasListas = TEstadoDasListas::Idas; }
    TListasGuardadas(const TListasGuardadas&) = delete;
    TListasGuardadas& operator=(const TListasGuardadas&) = delete;

    bool cheias = false;
    std::vector<TMarcasDoTexto::Marca> porNome, exemplo;
    std::vector<std::int32_t> inicioNome, tabela, ultima;
    std::vector<std::uint32_t> hashId;
};

// This thread's kept lists; null once gone, or when never made and not `criar`.
TListasGuardadas* listasGuardadas(bool criar) {
    if (estadoDasListas == TEstadoDasListas::Idas || (estadoDasListas == TEstadoDasListas::Nunca && !criar))
        return nullptr;
    thread_local TListasGuardadas listas;
    return &listas;
}

} // namespace

template <typename TGuardadas> void TMarcasDoTexto::trocaListas(TGuardadas& guardadas) {
    m_porNome.swap(guardadas.porNome);
    m_exemplo.swap(guardadas.exemplo);
    m_inicioNome.swap(guardadas.inicioNome);
    m_tabela.swap(guardadas.tabela);
    m_ultima.swap(guardadas.ultima);
    m_hashId.swap(guardadas.hashId);
}

TMarcasDoTexto::TMarcasDoTexto(QString texto) : m_texto(std::move(texto)) {
    static std::atomic<std::uint64_t> series{0};
    m_serie = ++series;
    if (TListasGuardadas* guardadas = listasGuardadas(true); guardadas != nullptr && guardadas->cheias) {
        trocaListas(*guardadas);
        guardadas->cheias = false;
        m_exemplo.clear();
        m_hashId.clear();
    }
    const QStringView v(m_texto);
    const char16_t* d = v.utf16();
    const qsizetype n = v.size();
    // working lists, kept from text to text of this thread
    thread_local std::vector<Marca> marcas;
    thread_local std::vector<std::int32_t> idDe, quantos;
    marcas.clear();
    idDe.clear();
    quantos.clear();
    // A text holds few distinct names: the table starts small and doubles
    // when half full.
    m_tabela.assign(n > 4096 ? 512 : 256, -1);
    std::size_t mascara = m_tabela.size() - 1;
    for (qsizetype p = ProximoDe(d, 0, n, u'<', u'<'); p < n; p = ProximoDe(d, p + 1, n, u'<', u'<')) {
        qsizetype q = p + 1;
        std::uint32_t h = kBase;
        while (q < n && !fimDeNome(d[q]))
            h = passo(h, d[q++]);
        const Marca marca{static_cast<std::int32_t>(p), static_cast<std::int32_t>(q - p - 1), q < n ? d[q] : u'\0'};
        std::size_t s = h & mascara;
        std::int32_t id = -1;
        for (; m_tabela[s] >= 0; s = (s + 1) & mascara) {
            const std::int32_t candidato = m_tabela[s];
            const Marca& exemplo = m_exemplo[static_cast<std::size_t>(candidato)];
            // most often written as its example is: compared exactly first
            if (m_hashId[static_cast<std::size_t>(candidato)] == h && exemplo.tamanho == marca.tamanho &&
                (mesmosCaracteres(d + exemplo.pos + 1, d + p + 1, marca.tamanho) ||
                 nomeIgual(exemplo, false, v.mid(p + 1, marca.tamanho), true))) {
                id = candidato;
                break;
            }
        }
        if (id < 0) {
            id = static_cast<std::int32_t>(m_exemplo.size());
            m_tabela[s] = id;
            m_exemplo.push_back(marca);
            m_hashId.push_back(h);
            quantos.push_back(0);
            if (m_exemplo.size() * 2 > m_tabela.size()) {
                m_tabela.assign(m_tabela.size() * 2, -1);
                mascara = m_tabela.size() - 1;
                for (std::size_t k = 0; k < m_hashId.size(); ++k) {
                    std::size_t t = m_hashId[k] & mascara;
                    while (m_tabela[t] >= 0)
                        t = (t + 1) & mascara;
                    m_tabela[t] = static_cast<std::int32_t>(k);
                }
            }
        }
        marcas.push_back(marca);
        idDe.push_back(id);
        ++quantos[static_cast<std::size_t>(id)];
        p = q - 1; // the name holds no "<"
    }

    // the marks grouped by name, each name's in text order
    m_inicioNome.resize(quantos.size() + 1);
    m_ultima.resize(quantos.size());
    std::int32_t inicio = 0;
    for (std::size_t k = 0; k < quantos.size(); ++k) {
        m_inicioNome[k] = inicio;
        m_ultima[k] = inicio;
        inicio += quantos[k];
    }
    m_inicioNome[quantos.size()] = inicio;
    m_porNome.resize(marcas.size());
    // quantos becomes where the next mark of each name goes
    std::copy(m_ultima.begin(), m_ultima.end(), quantos.begin());
    for (std::size_t i = 0; i < marcas.size(); ++i)
        m_porNome[static_cast<std::size_t>(quantos[static_cast<std::size_t>(idDe[i])]++)] = marcas[i];
}

TMarcasDoTexto::~TMarcasDoTexto() {
    TListasGuardadas* guardadas = listasGuardadas(false);
    if (guardadas == nullptr || guardadas->cheias)
        return;
    trocaListas(*guardadas);
    guardadas->cheias = true;
}

bool TMarcasDoTexto::nomeIgual(const Marca& m, bool barra, QStringView nome, bool semCaixa) const {
    const qsizetype tamanho = nome.size() + (barra ? 1 : 0);
    if (m.tamanho != tamanho)
        return false;
    const char16_t* d = QStringView(m_texto).utf16() + m.pos + 1;
    if (barra) {
        if (*d != u'/')
            return false;
        ++d;
    }
    const char16_t* a = nome.utf16();
    for (qsizetype k = 0; k < nome.size(); ++k) {
        if (d[k] == a[k])
            continue;
        if (!semCaixa || maiuscula(d[k]) != maiuscula(a[k]))
            return false;
    }
    return true;
}

std::int32_t TMarcasDoTexto::idDoNome(bool barra, QStringView nome) const {
    std::uint32_t h = kBase;
    if (barra)
        h = passo(h, u'/');
    for (QChar c : nome)
        h = passo(h, c.unicode());
    return idDoHash(h, barra, nome);
}

std::int32_t TMarcasDoTexto::idDoHash(std::uint32_t h, bool barra, QStringView nome) const {
    const std::size_t mascara = m_tabela.size() - 1;
    const std::int32_t tamanho = static_cast<std::int32_t>(nome.size()) + (barra ? 1 : 0);
    for (std::size_t s = h & mascara; m_tabela[s] >= 0; s = (s + 1) & mascara) {
        const std::int32_t id = m_tabela[s];
        if (m_hashId[static_cast<std::size_t>(id)] != h)
            continue;
        const Marca& exemplo = m_exemplo[static_cast<std::size_t>(id)];
        if (exemplo.tamanho != tamanho)
            continue;
        // most often written as asked: compared exactly first
        const char16_t* d = QStringView(m_texto).utf16() + exemplo.pos + 1;
        if ((!barra || *d == u'/') &&
            mesmosCaracteres(d + (barra ? 1 : 0), nome.utf16(), static_cast<std::int32_t>(nome.size())))
            return id;
        if (nomeIgual(exemplo, barra, nome, true))
            return id;
    }
    return -1;
}

qsizetype TMarcasDoTexto::Primeira(bool barra, QStringView nome, char16_t terminador, qsizetype de, qsizetype ate,
                                   bool semCaixa) const {
    return primeiraDoId(idDoNome(barra, nome), barra, nome, terminador, de, ate, semCaixa);
}

void TMarcasDoTexto::HashesDoNome(QStringView nome, std::uint32_t& hash, std::uint32_t& hashBarra) {
    hash = kBase;
    hashBarra = passo(kBase, u'/');
    for (QChar c : nome) {
        hash = passo(hash, c.unicode());
        hashBarra = passo(hashBarra, c.unicode());
    }
}

void TMarcasDoTexto::IdsDoNome(QStringView nome, std::int32_t& abre, std::int32_t& fecha) const {
    std::uint32_t h = 0, hBarra = 0;
    HashesDoNome(nome, h, hBarra);
    IdsDosHashes(nome, h, hBarra, abre, fecha);
}

void TMarcasDoTexto::PrimeirasDoCampo(QStringView nome, qsizetype de, qsizetype ate, qsizetype& abre,
                                      qsizetype& fecha) const {
    std::int32_t idAbre = -1, idFecha = -1;
    IdsDoNome(nome, idAbre, idFecha);
    PrimeirasDosIds(idAbre, idFecha, de, ate, abre, fecha);
}

qsizetype TMarcasDoTexto::primeiraDoId(std::int32_t id, bool barra, QStringView nome, char16_t terminador, qsizetype de,
                                       qsizetype ate, bool semCaixa) const {
    if (id < 0)
        return -1;
    const Marca* const primeiro = m_porNome.data() + m_inicioNome[static_cast<std::size_t>(id)];
    const Marca* const ultimo = m_porNome.data() + m_inicioNome[static_cast<std::size_t>(id) + 1];
    // The first mark at or after `de`: looked for from where the last search
    // of this name ended, a few steps forward, else by halving.
    std::int32_t& ultima = m_ultima[static_cast<std::size_t>(id)];
    const Marca* it = m_porNome.data() + ultima;
    const auto antes = [](const Marca& m, qsizetype posicao) { return m.pos < posicao; };
    if (it > primeiro && (it - 1)->pos >= de) {
        it = std::lower_bound(primeiro, it, de, antes);
    } else {
        int passos = 0;
        while (it != ultimo && it->pos < de && passos < 4) {
            ++it;
            ++passos;
        }
        if (it != ultimo && it->pos < de)
            it = std::lower_bound(it, ultimo, de, antes);
    }
    ultima = static_cast<std::int32_t>(it - m_porNome.data());
    for (; it != ultimo; ++it) {
        const Marca& m = *it;
        // "<", the name and its terminator must all stand before `ate`
        if (m.pos + m.tamanho + 2 > ate)
            return -1;
        if (m.terminador != terminador)
            continue;
        if (semCaixa)
            return m.pos;
        // the name exactly as asked
        const char16_t* d = QStringView(m_texto).utf16() + m.pos + 1;
        if (m.tamanho == nome.size() + (barra ? 1 : 0) && (!barra || *d == u'/') &&
            mesmosCaracteres(d + (barra ? 1 : 0), nome.utf16(), static_cast<std::int32_t>(nome.size())))
            return m.pos;
    }
    return -1;
}

} // namespace nfe
