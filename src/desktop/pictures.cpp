#include "desktop/pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "base/text.h"
#include "platform/files.h"

namespace demonio {
namespace {

constexpr QRgb blue = 0x2B6CB0;
constexpr QRgb green = 0x2F855A;
constexpr QRgb red = 0xC53030;
constexpr int sharpness = 4;  // drawings are made this much larger than they are shown

/// A line drawing on a grid of 24 by 24.
struct Symbol {
    QRgb colour = blue;
    QPainterPath path;

    Symbol& line(std::initializer_list<QPointF> points) {
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        return *this;
    }
    Symbol& arc(const QRectF& circle, int from_degrees, int degrees) {
        path.arcMoveTo(circle, from_degrees);
        path.arcTo(circle, from_degrees, degrees);
        return *this;
    }
};

Symbol symbol(std::string_view name) {
    if (name == "agregar.bmp") {
        return Symbol{}.line({{12, 5}, {12, 19}}).line({{5, 12}, {19, 12}});
    }
    if (name == "confirma.bmp") {
        return Symbol{green}.line({{4, 13}, {9.5, 18.5}, {20, 6}});
    }
    if (name == "cerrar.bmp") {
        return Symbol{red}.line({{6, 6}, {18, 18}}).line({{18, 6}, {6, 18}});
    }
    if (name == "renovar.bmp") {
        return Symbol{}.arc({4, 4, 16, 16}, 30, 300).line({{19.5, 3}, {19.5, 8.5}, {14, 8.5}});
    }
    if (name == "ayuda.bmp") {
        return Symbol{}
            .arc({7.5, 3.5, 9, 9}, 170, -245)
            .line({{13, 12.4}, {12, 13.5}, {12, 15.5}})
            .line({{12, 20}, {12, 20.1}});
    }
    if (name == "eliminar.bmp") {
        return Symbol{red}
            .line({{4, 7}, {20, 7}})
            .line({{6, 7}, {7, 20}, {17, 20}, {18, 7}})
            .line({{9, 7}, {9, 4}, {15, 4}, {15, 7}});
    }
    if (name == "elegir.bmp") {
        return Symbol{}.line({{3, 19}, {3, 5}, {9, 5}, {11, 8}, {21, 8}, {21, 19}, {3, 19}});
    }
    if (name == "prompt.bmp" || name == "selecci1.bmp") {
        return Symbol{}.arc({4, 4, 12, 12}, 0, 360).line({{14.5, 14.5}, {20, 20}});
    }
    if (name == "lapiz.ico") {
        return Symbol{}.line({{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}, {4, 20}});
    }
    return Symbol{}  // a sheet of paper
        .line({{5, 3}, {14, 3}, {19, 8}, {19, 21}, {5, 21}, {5, 3}})
        .line({{9, 12}, {15, 12}})
        .line({{9, 16}, {15, 16}});
}

template <typename Draw>
QPixmap drawing(QSize size, Draw draw) {
    QPixmap pixmap(size * sharpness);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(sharpness, sharpness);
    draw(painter);
    return pixmap;
}

void stroke(QPainter& painter, const Symbol& lines, double thickness) {
    painter.strokePath(lines.path,
                       QPen(QColor(lines.colour), thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void draw_banner(QPainter& painter) {
    QLinearGradient shade(0, 0, 160, 0);
    shade.setColorAt(0.6, QColor(0x1A365D));
    shade.setColorAt(1, QColor(blue));
    painter.fillRect(0, 0, 160, 12, shade);
}

/// An envelope with horns and a tail.
void draw_daemon(QPainter& painter) {
    constexpr QRgb bright_red = 0xE53E3E;
    QPainterPath horns;
    for (const int side : {-1, 1}) {
        horns.moveTo(76 + side * 16, 40);
        horns.quadTo(76 + side * 34, 30, 76 + side * 38, 8);
        horns.quadTo(76 + side * 48, 28, 76 + side * 36, 42);
    }
    painter.fillPath(horns, QColor(bright_red));

    Symbol tail{bright_red};
    tail.path.moveTo(118, 88);
    tail.path.cubicTo(146, 96, 136, 70, 148, 56);
    stroke(painter, tail.line({{139, 58}, {149, 54}, {151, 65}}), 3.5);

    QPainterPath envelope;
    envelope.addRoundedRect(30, 38, 92, 60, 6, 6);
    painter.fillPath(envelope, QColor(0xF7FAFC));
    stroke(painter, Symbol{0xA0AEC0}.line({{36, 44}, {76, 74}, {116, 44}}), 2.5);
    stroke(painter, Symbol{bright_red}.arc({71, 69, 10, 10}, 0, 360), 11);
    stroke(painter, Symbol{0xFFFFFF}.line({{71, 74}, {75, 78}, {81, 70}}), 2.2);
}

QPixmap built_in(const std::string& name) {
    if (name == "demoniodgi.bmp") {
        return drawing({164, 109}, draw_daemon);
    }
    if (name == "sellist.bmp" || name == "confgra.bmp" || name == "trnchica.bmp" || name == "trns.bmp") {
        return drawing({160, 12}, draw_banner);
    }
    return drawing({24, 24}, [&name](QPainter& painter) { stroke(painter, symbol(name), 2.4); });
}

}  // namespace

QPixmap picture(Files& files, std::string_view name) {
    QPixmap found;
    return found.loadFromData(QByteArray::fromStdString(readstringfromfile(files, name)))
               ? found
               : built_in(to_lower(name));
}

}  // namespace demonio
