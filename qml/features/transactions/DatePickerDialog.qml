import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// A calendar to choose a day between 1 January 2000 and 1 January 2100, weeks starting on Monday.
// Arrows move the chosen day, Page Up/Down the month, Enter picks it; a year comes from the year list
// and a whole date can be typed. The result is the day as "yyyy-MM-dd", or nothing when cancelled.
ColumnLayout {
    id: picker

    required property int year
    required property int month
    required property int day
    readonly property themeData theme: Providers.theme.current
    readonly property var frenchLocale: Qt.locale("fr_FR")

    signal done(var result)

    function pick() {
        done(calendar.isoText)
    }

    objectName: "datePicker"
    implicitWidth: 340
    spacing: 8

    CalendarPage {
        id: calendar
        Component.onCompleted: show(picker.year, picker.month, picker.day)
    }

    Label {
        objectName: "chosenDay"
        text: calendar.chosenText
        font.pixelSize: 20
        font.weight: Font.Bold
        color: picker.theme.strongText
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        FormTextField {
            id: typedDate
            objectName: "typedDate"
            Layout.fillWidth: true
            label: "Date (jj/mm/aaaa)"
            placeholderText: "jj/mm/aaaa"
            text: calendar.typedText
            inputMethodHints: Qt.ImhDate
            onAccepted: {
                if (calendar.chooseTyped(text))
                    picker.pick()
            }
            onTextEdited: calendar.chooseTyped(text)
        }
        Dropdown {
            objectName: "yearField"
            Layout.preferredWidth: 120
            label: "Année"
            model: calendar.years
            currentIndex: calendar.yearIndex
            onActivated: index => calendar.showYearAt(index)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        IconButton {
            objectName: "previousMonth"
            text: "Mois précédent"
            glyph: AppIcons.chevronLeft
            glyphSize: 20
            enabled: calendar.canGoBack
            onClicked: calendar.moveMonths(-1)
        }
        Label {
            objectName: "shownMonth"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: calendar.monthText
            font.weight: Font.DemiBold
            color: picker.theme.onSurface
        }
        IconButton {
            objectName: "nextMonth"
            text: "Mois suivant"
            glyph: AppIcons.chevronRight
            glyphSize: 20
            enabled: calendar.canGoForward
            onClicked: calendar.moveMonths(1)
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
        year: calendar.year
        month: calendar.month - 1
        focus: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Table
        Accessible.name: "Calendrier"
        Accessible.description: calendar.chosenText
        Keys.onLeftPressed: calendar.moveDays(-1)
        Keys.onRightPressed: calendar.moveDays(1)
        Keys.onUpPressed: calendar.moveDays(-7)
        Keys.onDownPressed: calendar.moveDays(7)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageUp)
                calendar.moveMonths(-1)
            else if (event.key === Qt.Key_PageDown)
                calendar.moveMonths(1)
            else
                return
            event.accepted = true
        }
        Keys.onReturnPressed: picker.pick()
        Keys.onEnterPressed: picker.pick()
        onClicked: date => {
            if (date.getMonth() === grid.month)
                calendar.choose(date.getFullYear(), date.getMonth() + 1, date.getDate())
        }

        background: Item {
            FocusRing {
                visible: grid.visualFocus
                edgeRadius: 8
            }
        }
        delegate: Label {
            id: cell

            readonly property bool isChosen: model.year === calendar.year && model.month === calendar.month - 1
                                             && model.day === calendar.day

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
