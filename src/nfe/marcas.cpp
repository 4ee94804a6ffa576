#include "nfe/marcas.h"

#include <algorithm>

namespace nfe {

namespace {

constexpr std::uint32_t kBase = 2166136261u;
constexpr std::uint32_t kPrimo = 16777619u;

inline char16_t maiuscula(char16_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
}

inline std::uint32_t passo(std::uint32_t h, char16_t c) {
    return (h ^ maiuscula(c)) * kPrimo;
}

inline bool fimDeNome(char16_t c) {
    return c == '>' || c == ' ' || c == ':' || c == '<';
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

TMarcasDoTexto::TMarcasDoTexto(QString texto) : m_texto(std::move(texto)) {
    const QStringView v(m_texto);
    const char16_t* d = v.utf16();
    const qsizetype n = v.size();
    // working lists, kept from text to text of this thread
    thread_local std::vector<std::int32_t> idDe, quantos, proximo;
    idDe.clear();
    quantos.clear();
    m_marcas.reserve(static_cast<std::size_t>(n / 12));
    // A text holds few distinct names: the table starts small and doubles
    // when half full.
    m_tabela.assign(256, -1);
    std::size_t mascara = m_tabela.size() - 1;
    for (qsizetype p = 0; p < n; ++p) {
        if (d[p] != u'<')
            continue;
        qsizetype q = p + 1;
        std::uint32_t h = kBase;
        while (q < n && !fimDeNome(d[q]))
            h = passo(h, d[q++]);
        const Marca marca{static_cast<std::int32_t>(p), static_cast<std::int32_t>(q - p - 1), q < n ? d[q] : u'\0'};
        const QStringView nome = v.mid(p + 1, marca.tamanho);
        std::size_t s = h & mascara;
        std::int32_t id = -1;
        for (; m_tabela[s] >= 0; s = (s + 1) & mascara) {
            const std::int32_t candidato = m_tabela[s];
            if (m_hashId[static_cast<std::size_t>(candidato)] == h &&
                nomeIgual(m_marcas[static_cast<std::size_t>(m_exemplo[static_cast<std::size_t>(candidato)])], false,
                          nome, true)) {
                id = candidato;
                break;
            }
        }
        if (id < 0) {
            id = static_cast<std::int32_t>(m_exemplo.size());
            m_tabela[s] = id;
            m_exemplo.push_back(static_cast<std::int32_t>(m_marcas.size()));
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
        m_marcas.push_back(marca);
        idDe.push_back(id);
        ++quantos[static_cast<std::size_t>(id)];
        p = q - 1; // the name holds no "<"
    }

    m_inicioNome.assign(quantos.size() + 1, 0);
    for (std::size_t k = 0; k < quantos.size(); ++k)
        m_inicioNome[k + 1] = m_inicioNome[k] + quantos[k];
    proximo.assign(m_inicioNome.begin(), m_inicioNome.end() - 1);
    m_porNome.resize(m_marcas.size());
    for (std::size_t i = 0; i < m_marcas.size(); ++i)
        m_porNome[static_cast<std::size_t>(proximo[static_cast<std::size_t>(idDe[i])]++)] =
            static_cast<std::int32_t>(i);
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
    for (std::size_t s = h & mascara; m_tabela[s] >= 0; s = (s + 1) & mascara) {
        const std::int32_t id = m_tabela[s];
        if (m_hashId[static_cast<std::size_t>(id)] == h &&
            nomeIgual(m_marcas[static_cast<std::size_t>(m_exemplo[static_cast<std::size_t>(id)])], barra, nome, true))
            return id;
    }
    return -1;
}

qsizetype TMarcasDoTexto::Primeira(bool barra, QStringView nome, char16_t terminador, qsizetype de, qsizetype ate,
                                   bool semCaixa) const {
    return primeiraDoId(idDoNome(barra, nome), barra, nome, terminador, de, ate, semCaixa);
}

void TMarcasDoTexto::PrimeirasDoCampo(QStringView nome, qsizetype de, qsizetype ate, qsizetype& abre,
                                      qsizetype& fecha) const {
    std::uint32_t h = kBase;
    std::uint32_t hBarra = passo(kBase, u'/');
    for (QChar c : nome) {
        h = passo(h, c.unicode());
        hBarra = passo(hBarra, c.unicode());
    }
    abre = primeiraDoId(idDoHash(h, false, nome), false, nome, u'>', de, ate, true);
    fecha = primeiraDoId(idDoHash(hBarra, true, nome), true, nome, u'>', de, ate, true);
}

qsizetype TMarcasDoTexto::primeiraDoId(std::int32_t id, bool barra, QStringView nome, char16_t terminador, qsizetype de,
                                       qsizetype ate, bool semCaixa) const {
    if (id < 0)
        return -1;
    const auto primeiro = m_porNome.begin() + m_inicioNome[static_cast<std::size_t>(id)];
    const auto ultimo = m_porNome.begin() + m_inicioNome[static_cast<std::size_t>(id) + 1];
    auto it = std::lower_bound(primeiro, ultimo, de, [this](std::int32_t marca, qsizetype posicao) {
        return m_marcas[static_cast<std::size_t>(marca)].pos < posicao;
    });
    for (; it != ultimo; ++it) {
        const Marca& m = m_marcas[static_cast<std::size_t>(*it)];
        // "<", the name and its terminator must all stand before `ate`
        if (m.pos + m.tamanho + 2 > ate)
            return -1;
        if (m.terminador == terminador && (semCaixa || nomeIgual(m, barra, nome, false)))
            return m.pos;
    }
    return -1;
}

} // namespace nfe
