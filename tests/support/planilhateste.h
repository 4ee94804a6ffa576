#pragma once

// Test workbooks: written with libxlsxwriter, or zipped by hand from XML
// parts with libzip (for what libxlsxwriter cannot write), and a part of a
// written workbook replaced. The test target links PkgConfig::XLSXWRITER and
// PkgConfig::LIBZIP.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <xlsxwriter.h>
#include <zip.h>

namespace testsupport {

// One sheet's cells as the inventory workbook holds them.
struct CelulaTeste {
    int linha = 0;  // from 0
    int coluna = 0; // from 0
    enum Tipo { Texto, Numero, Data } tipo = Texto;
    QString texto;
    double numero = 0;
    int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
};

// Writes a workbook; `preenche` fills its first sheet (and may add others).
// `memoriaConstante` writes strings inline and rows as they come.
inline bool EscrevePlanilha(const QString& caminho, const std::function<void(lxw_workbook*, lxw_worksheet*)>& preenche,
                            bool memoriaConstante = false) {
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = memoriaConstante ? LXW_TRUE : LXW_FALSE;
    const QByteArray nome = QFile::encodeName(caminho);
    lxw_workbook* wb = workbook_new_opt(nome.constData(), &opcoes);
    if (!wb)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Inventario");
    preenche(wb, ws);
    return workbook_close(wb) == LXW_NO_ERROR;
}

// The six inventory columns: header, then one row per entry; dates written as
// date cells in "dd/mm/yyyy", numbers as numbers.
struct LinhaInventarioTeste {
    int ano, mes, dia;
    QString codigo, descricao;
    double custo, quantidade;
    QString unidade;
};

// One inventory row at sheet row `r`; `data` is the date cells' format.
inline void EscreveLinhaInventario(lxw_worksheet* ws, lxw_row_t r, const LinhaInventarioTeste& l, lxw_format* data) {
    lxw_datetime dt{l.ano, l.mes, l.dia, 0, 0, 0};
    worksheet_write_datetime(ws, r, 0, &dt, data);
    worksheet_write_string(ws, r, 1, l.codigo.toUtf8().constData(), nullptr);
    worksheet_write_string(ws, r, 2, l.descricao.toUtf8().constData(), nullptr);
    worksheet_write_number(ws, r, 3, l.custo, nullptr);
    worksheet_write_number(ws, r, 4, l.quantidade, nullptr);
    worksheet_write_string(ws, r, 5, l.unidade.toUtf8().constData(), nullptr);
}

// The header row and the given rows below it; `mais` may write more.
inline bool EscreveInventario(const QString& caminho, const std::vector<LinhaInventarioTeste>& linhas,
                              bool memoriaConstante = false,
                              const std::function<void(lxw_workbook*, lxw_worksheet*, lxw_format*)>& mais = {}) {
    return EscrevePlanilha(
        caminho,
        [&](lxw_workbook* wb, lxw_worksheet* ws) {
            lxw_format* data = workbook_add_format(wb);
            format_set_num_format(data, "dd/mm/yyyy");
            const char* cabecalho[] = {"Data", "Código", "Descrição", "Custo", "Quantidade", "Unidade"};
            for (int c = 0; c < 6; ++c)
                worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), cabecalho[c], nullptr);
            lxw_row_t r = 1;
            for (const LinhaInventarioTeste& l : linhas)
                EscreveLinhaInventario(ws, r++, l, data);
            if (mais)
                mais(wb, ws, data);
        },
        memoriaConstante);
}

// A part's content as pieces, each written `vezes` times in a row: a part of
// hundreds of megabytes is streamed into the zip, never held (a run of blanks
// compresses to kilobytes).
struct PedacoTeste {
    QByteArray bytes;
    qint64 vezes = 1;
};
using ParteEmPedacos = std::pair<QString, std::vector<PedacoTeste>>;

namespace detalhe {

// The libzip source that writes one part from its pieces.
struct FontePedacos {
    std::vector<PedacoTeste> pedacos;
    size_t pedaco = 0;
    qint64 vez = 0;
    qsizetype byte = 0;

    zip_uint64_t tamanho() const {
        zip_uint64_t n = 0;
        for (const PedacoTeste& p : pedacos)
            n += static_cast<zip_uint64_t>(p.bytes.size()) * static_cast<zip_uint64_t>(p.vezes);
        return n;
    }
    zip_int64_t le(char* destino, zip_uint64_t tamanho) {
        zip_uint64_t escritos = 0;
        while (escritos < tamanho && pedaco < pedacos.size()) {
            const PedacoTeste& p = pedacos[pedaco];
            if (vez >= p.vezes || p.bytes.isEmpty()) {
                ++pedaco;
                vez = 0;
                continue;
            }
            const zip_uint64_t n =
                std::min<zip_uint64_t>(tamanho - escritos, static_cast<zip_uint64_t>(p.bytes.size() - byte));
            memcpy(destino + escritos, p.bytes.constData() + byte, n);
            escritos += n;
            byte += static_cast<qsizetype>(n);
            if (byte == p.bytes.size()) {
                byte = 0;
                ++vez;
            }
        }
        return static_cast<zip_int64_t>(escritos);
    }
    static zip_int64_t chamada(void* dados, void* destino, zip_uint64_t tamanho, zip_source_cmd_t comando) {
        auto* f = static_cast<FontePedacos*>(dados);
        switch (comando) {
        case ZIP_SOURCE_OPEN:
            f->pedaco = 0;
            f->vez = 0;
            f->byte = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return f->le(static_cast<char*>(destino), tamanho);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(destino);
            zip_stat_init(st);
            st->size = f->tamanho();
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: {
            auto* codigos = static_cast<int*>(destino);
            codigos[0] = ZIP_ER_INTERNAL;
            codigos[1] = 0;
            return 2 * sizeof(int);
        }
        case ZIP_SOURCE_FREE:
            delete f;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }
};

} // namespace detalhe

// A zip of the given parts, each written from its pieces.
inline bool EscreveZipEmPedacos(const QString& caminho, const std::vector<ParteEmPedacos>& partes) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return false;
    for (const auto& [nome, pedacos] : partes) {
        auto* fonte = new detalhe::FontePedacos{pedacos};
        zip_source_t* s = zip_source_function(z, &detalhe::FontePedacos::chamada, fonte);
        if (!s)
            delete fonte;
        if (!s || zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// A zip of the given parts (name, content).
inline bool EscreveZip(const QString& caminho, const std::vector<std::pair<QString, QByteArray>>& partes) {
    std::vector<ParteEmPedacos> emPedacos;
    for (const auto& [nome, conteudo] : partes)
        emPedacos.push_back({nome, {{conteudo}}});
    return EscreveZipEmPedacos(caminho, emPedacos);
}

// The parts of a zip, in their order.
inline std::vector<std::pair<QString, QByteArray>> LeZip(const QString& caminho) {
    std::vector<std::pair<QString, QByteArray>> partes;
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return partes;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray conteudo(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, conteudo.data(), st.size);
        zip_fclose(f);
        partes.emplace_back(QString::fromUtf8(st.name), conteudo);
    }
    zip_discard(z);
    return partes;
}

// Rewrites a workbook with its parts changed by `muda` (which may rename,
// add or drop parts).
inline bool MudaPartes(const QString& caminho,
                       const std::function<void(std::vector<std::pair<QString, QByteArray>>&)>& muda) {
    auto partes = LeZip(caminho);
    if (partes.empty())
        return false;
    muda(partes);
    return EscreveZip(caminho, partes);
}

inline QByteArray& Parte(std::vector<std::pair<QString, QByteArray>>& partes, const QString& nome) {
    for (auto& p : partes)
        if (p.first == nome)
            return p.second;
    partes.emplace_back(nome, QByteArray());
    return partes.back().second;
}

} // namespace testsupport
