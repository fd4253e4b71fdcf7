// The extension's page in the Extensions app: the two settings, each bound
// to its GSettings key; the extension restarts its helper when one changes.

import Adw from 'gi://Adw';
import Gio from 'gi://Gio';
import Gtk from 'gi://Gtk';

import {ExtensionPreferences} from 'resource:///org/gnome/Shell/Extensions/js/extensions/prefs.js';

// The largest lag the option reader accepts, as the schema's range has it.
const LAG_MAX_MS = 2147483599;

export default class MurvatelPreferences extends ExtensionPreferences {
    fillPreferencesWindow(window) {
        const settings = this.getSettings();
        const group = new Adw.PreferencesGroup({
            description: 'Murvatel carries the pointer across corners and edge ends where it sticks between monitors.',
        });

        const corners = new Adw.SwitchRow({
            title: 'Corners only',
            subtitle: 'Act only at the four corners of each monitor; edges are left alone',
        });
        settings.bind('corners', corners, 'active', Gio.SettingsBindFlags.DEFAULT);
        group.add(corners);

        const lag = new Adw.SpinRow({
            title: 'Lag',
            subtitle: 'The least time between two jumps, in milliseconds; 0 for none',
            adjustment: new Gtk.Adjustment({lower: 0, upper: LAG_MAX_MS, step_increment: 100, page_increment: 1000}),
        });
        settings.bind('lag', lag, 'value', Gio.SettingsBindFlags.DEFAULT);
        group.add(lag);

        const page = new Adw.PreferencesPage();
        page.add(group);
        window.add(page);
    }
}
