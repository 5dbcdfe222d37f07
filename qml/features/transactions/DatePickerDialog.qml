import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// A calendar to choose a day between 1 January 2000 and 1 January 2100, weeks starting on Monday.
// Arrows move the chosen day, Page Up/Down the month, Enter picks it; the result is the day as
// "yyyy-MM-dd", or nothing when cancelled.
ColumnLayout {
    id: picker

    required property int year
    required property int month
    required property int day
    readonly property themeData theme: Providers.theme.current
    readonly property var first: new Date(2000, 0, 1, 12)
    readonly property var last: new Date(2100, 0, 1, 12)
    readonly property var frenchLocale: Qt.locale("fr_FR")
    property var chosen: clamp(new Date(year, month - 1, day, 12))

    signal done(var result)

    function clamp(date) {
        return date < first ? first : date > last ? last : date
    }
    function move(days) {
        chosen = clamp(new Date(chosen.getFullYear(), chosen.getMonth(), chosen.getDate() + days, 12))
    }
    function moveMonths(months) {
        const target = new Date(chosen.getFullYear(), chosen.getMonth() + months, 1, 12)
        const length = new Date(target.getFullYear(), target.getMonth() + 1, 0, 12).getDate()
        chosen = clamp(new Date(target.getFullYear(), target.getMonth(), Math.min(chosen.getDate(), length), 12))
    }
    function pick() {
        const twoDigits = number => (number < 10 ? "0" : "") + number
        done(chosen.getFullYear() + "-" + twoDigits(chosen.getMonth() + 1) + "-" + twoDigits(chosen.getDate()))
    }
    function sameDay(a, b) {
        return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
    }

    objectName: "datePicker"
    implicitWidth: 340
    spacing: 8

    Label {
        objectName: "chosenDay"
        text: picker.chosen.toLocaleDateString(picker.frenchLocale, "dddd d MMMM yyyy")
        font.pixelSize: 20
        font.weight: Font.Bold
        color: picker.theme.strongText
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        IconButton {
            objectName: "previousYear"
            text: "Année précédente"
            glyph: AppIcons.firstPage
            enabled: picker.chosen.getFullYear() > 2000
            onClicked: picker.moveMonths(-12)
        }
        IconButton {
            objectName: "previousMonth"
            text: "Mois précédent"
            glyph: AppIcons.chevronLeft
            glyphSize: 20
            enabled: picker.chosen.getFullYear() > 2000 || picker.chosen.getMonth() > 0
            onClicked: picker.moveMonths(-1)
        }
        Label {
            objectName: "shownMonth"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: picker.chosen.toLocaleDateString(picker.frenchLocale, "MMMM yyyy")
            font.weight: Font.DemiBold
            color: picker.theme.onSurface
        }
        IconButton {
            objectName: "nextMonth"
            text: "Mois suivant"
            glyph: AppIcons.chevronRight
            glyphSize: 20
            enabled: picker.chosen < new Date(2099, 11, 1)
            onClicked: picker.moveMonths(1)
        }
        IconButton {
            objectName: "nextYear"
            text: "Année suivante"
            glyph: AppIcons.lastPage
            enabled: picker.chosen.getFullYear() < 2099
            onClicked: picker.moveMonths(12)
        }
    }

    DayOfWeekRow {
        Layout.fillWidth: true
        locale: picker.frenchLocale
        // The calendar's delegates read their context (shortName, model): they take no required properties.
        delegate: Label {
            text: shortName
            horizontalAlignment: Text.AlignHCenter
            color: picker.theme.neutralText
            font.pixelSize: 12
        }
    }

    MonthGrid {
        id: grid
        objectName: "calendarGrid"
        Layout.fillWidth: true
        locale: picker.frenchLocale
        year: picker.chosen.getFullYear()
        month: picker.chosen.getMonth()
        focus: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Table
        Accessible.name: "Calendrier"
        Accessible.description: picker.chosen.toLocaleDateString(picker.frenchLocale, "d MMMM yyyy")
        Keys.onLeftPressed: picker.move(-1)
        Keys.onRightPressed: picker.move(1)
        Keys.onUpPressed: picker.move(-7)
        Keys.onDownPressed: picker.move(7)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageUp)
                picker.moveMonths(-1)
            else if (event.key === Qt.Key_PageDown)
                picker.moveMonths(1)
            else
                return
            event.accepted = true
        }
        Keys.onReturnPressed: picker.pick()
        Keys.onEnterPressed: picker.pick()
        onClicked: date => {
            const day = new Date(date.getFullYear(), date.getMonth(), date.getDate(), 12)
            if (date.getMonth() === grid.month && day >= picker.first && day <= picker.last)
                picker.chosen = day
        }

        background: Item {
            FocusRing {
                visible: grid.visualFocus
                edgeRadius: 8
            }
        }
        delegate: Label {
            id: cell

            readonly property bool isChosen: picker.sameDay(model.date, picker.chosen)

            text: model.day
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            topPadding: 10
            bottomPadding: 10
            // Days of the months around stay in the grid, unseen, so that the weeks keep their columns.
            opacity: model.month === grid.month ? 1 : 0
            color: isChosen ? picker.theme.onPrimary : picker.theme.onSurface
            font.weight: model.today ? Font.Bold : Font.Normal

            background: Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 36
                radius: 18
                color: cell.isChosen ? picker.theme.primary : "transparent"
                border.width: model.today && !cell.isChosen ? 1 : 0
                border.color: picker.theme.primaryText
            }
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignRight
        spacing: 8

        TextButton {
            objectName: "datePickerCancel"
            text: "ANNULER"
            onClicked: picker.done(undefined)
        }
        TextButton {
            objectName: "datePickerAccept"
            text: "OK"
            foreground: picker.theme.primaryText
            onClicked: picker.pick()
        }
    }
}
